// The face's components over the page's elements.
#include "native_web.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

std::unordered_map<int, NativeComponent *> &components()
{
    static std::unordered_map<int, NativeComponent *> table;
    return table;
}

std::vector<NativeComponent *> &canvases()
{
    static std::vector<NativeComponent *> list;
    return list;
}

bool painted = false;

/// How many OwnChangeOfFocused are held.
int ownChangesOfFocused = 0;

std::vector<std::function<void()>> &paintedTasks()
{
    static std::vector<std::function<void()>> tasks;
    return tasks;
}

} // namespace

NativeComponent::NativeComponent(web::ElementKind kind)
    : m_element(web_create(static_cast<int>(kind)))
{
    components()[m_element] = this;
}

NativeComponent::NativeComponent() = default;

NativeComponent::~NativeComponent()
{
    if (m_element == 0)
        return;
    components().erase(m_element);
    web_destroy(m_element);
}

bool NativeComponent::handle(web::Event event, int a, int b, int c)
{
    return listener && listener(event, a, b, c);
}

void NativeComponent::setStyle(const char *property, std::string_view value) const
{
    web_set_style(m_element, property, std::string(value).c_str());
}

void NativeComponent::setAttribute(const char *attribute, std::string_view value) const
{
    web_set_attribute(m_element, attribute, std::string(value).c_str());
}

void NativeComponent::removeAttribute(const char *attribute) const
{
    web_set_attribute(m_element, attribute, nullptr);
}

void NativeComponent::placeElement() const
{
    if (m_element != 0)
        web_set_bounds(
            m_element, bounds.left, bounds.top, bounds.width, bounds.height, !sizedByContent);
}

namespace web {

NativeComponent *componentOf(int handle)
{
    const auto found = components().find(handle);
    return found == components().end() ? nullptr : found->second;
}

void addCanvas(NativeComponent *canvas)
{
    canvases().push_back(canvas);
}

void removeCanvas(NativeComponent *canvas)
{
    std::erase(canvases(), canvas);
}

void afterEvent()
{
    for (NativeComponent *canvas : canvases())
        canvas->flush();
}

void toRgba(const uint32_t *first, int stride, int width, int height, std::vector<uint8_t> &rgba)
{
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    uint8_t *out = rgba.data();
    for (int y = 0; y < height; ++y) {
        const uint32_t *row = first + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = row[x];
            *out++ = static_cast<uint8_t>(pixel >> 16);
            *out++ = static_cast<uint8_t>(pixel >> 8);
            *out++ = static_cast<uint8_t>(pixel);
            *out++ = 0xFF;
        }
    }
}

void whenPainted(std::function<void()> task)
{
    if (painted) {
        task();
        return;
    }
    if (paintedTasks().empty())
        web_after_paint();
    paintedTasks().push_back(std::move(task));
}

OwnChangeOfFocused::OwnChangeOfFocused(bool held) : m_held(held)
{
    if (m_held)
        ++ownChangesOfFocused;
}

OwnChangeOfFocused::~OwnChangeOfFocused()
{
    if (m_held)
        --ownChangesOfFocused;
}

bool OwnChangeOfFocused::held()
{
    return ownChangesOfFocused > 0;
}

std::string cssColour(Colour colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFFu));
    return text;
}

} // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void web_painted()
{
    if (painted)
        return;
    painted = true;
    for (const std::function<void()> &task : std::exchange(paintedTasks(), {}))
        task();
}

extern "C" EMSCRIPTEN_KEEPALIVE int web_event(int handle, int event, int a, int b, int c)
{
    NativeComponent *component = web::componentOf(handle);
    if (!component)
        return 0;
    const bool handled = component->handle(static_cast<web::Event>(event), a, b, c);
    web::afterEvent();
    return handled ? 1 : 0;
}

std::string TComponent::name() const
{
    return m_native->name;
}

void TComponent::setName(std::string_view name)
{
    m_native->name = name;
    if (m_native->element() != 0)
        web_set_id(m_native->element(), m_native->name.c_str());
}

Rect TControl::bounds() const
{
    NativeComponent *native = this->native();
    if (native->sizedByContent) {
        const int size = web_measure(native->element());
        native->bounds.width = size >> 16;
        native->bounds.height = size & 0xFFFF;
    }
    return native->bounds;
}

void TControl::setBounds(const Rect &bounds)
{
    native()->bounds = bounds;
    native()->placeElement();
}

void TControl::setLeft(int left)
{
    native()->bounds.left = left;
    native()->placeElement();
}

void TControl::move(int left, int top)
{
    native()->bounds.left = left;
    native()->bounds.top = top;
    native()->placeElement();
}

bool TControl::visible() const
{
    return native()->visible;
}

void TControl::show()
{
    native()->visible = true;
    web_set_visible(native()->element(), 1);
}

void TControl::hide()
{
    native()->visible = false;
    web_set_visible(native()->element(), 0);
}

void TControl::setFont(const Font &font)
{
    std::string families;
    for (const std::string &family : font.families) {
        if (!families.empty())
            families += ", ";
        families += family == "Sans Serif" ? "sans-serif" : "\"" + family + "\"";
    }
    native()->setStyle("font-family", families);
    native()->setStyle("font-size", std::to_string(font.pixelSize) + "px");
}

bool TControl::focused() const
{
    return native()->element() != 0 && web_focused() == native()->element();
}

void TControl::setFocus()
{
    web_focus(native()->element());
}

void TControl::setAccessibleName(std::string_view name)
{
    native()->setAttribute("aria-label", name);
}

void TControl::setAccessibleDescription(std::string_view description)
{
    native()->setAttribute("aria-description", description);
}
