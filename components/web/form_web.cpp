// The form over the page: the window is the page's element #window, a box of the window's size
// that scrolls its client area, the element #form.
#include "form.h"
#include "label.h"
#include "native_web.h"
#include "paint_box.h"
#include "regional_settings.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace web {

namespace {

/// The browser zooms the page itself with these keys; the program hears them, but the
/// browser's zoom is not held back.
bool browserOwns(KeyCombination keys)
{
    return keys.control && !keys.shift
        && (keys.key == Key::Plus || keys.key == Key::Equal || keys.key == Key::Minus
            || keys.key == Key::Digit0);
}

} // namespace

class Form : public NativeComponent {
public:
    Form() : NativeComponent(ElementKind::Page) { listen(element(), Listen::Page); }

    bool handle(Event event, int a, int b, int) override
    {
        switch (event) {
        case Event::KeyDown: {
            const KeyCombination keys = keyCombination(a, b);
            for (const Shortcut &shortcut : shortcuts) {
                if (shortcut.enabled && shortcut.keys == keys) {
                    shortcut.action();
                    return !browserOwns(keys);
                }
            }
            return false;
        }
        case Event::Visibility:
            if (!closed)
                holdTimers(a == 0);
            return false;
        case Event::LanguageChange:
            reloadRegionalSettings();
            return false;
        default:
            return false;
        }
    }

    std::string caption;
    bool closed = false;
    /// Where the window's notices to a screen reader go (TForm::announce); made on the first.
    std::unique_ptr<NativeComponent> notice;
    struct Shortcut {
        KeyCombination keys;
        std::function<void()> action;
        bool enabled = true;
    };
    std::vector<Shortcut> shortcuts;
};

} // namespace web

TForm::TForm() : TControl(new web::Form)
{
    native()->face = this;
    addFullScreenKey();
}

TForm::~TForm()
{
    // Last made, first gone: a component may refer to those made before it.
    while (!m_components.empty()) {
        NativeComponent *element = m_components.back()->native();
        m_components.pop_back();
        delete element;
    }
    delete native();
}

std::string TForm::caption() const
{
    return web::native<web::Form>(*this)->caption;
}

void TForm::setCaption(std::string_view caption)
{
    web::native<web::Form>(*this)->caption = caption;
    web_set_title(std::string(caption).c_str());
}

void TForm::setIcon(std::string_view pictureName)
{
    web_set_picture(native()->element(), std::string(pictureName).c_str());
}

void TForm::setTextColour(Colour colour)
{
    native()->setStyle("color", web::cssColour(colour));
}

void TForm::setOuterBounds(int left, int top, int width, int height)
{
    // The window stands where the browser puts the page, at its top left, with the window's
    // size (the page has no frame).
    native()->bounds = Rect { left, top, width, height };
    native()->setStyle("width", std::to_string(width) + "px");
    native()->setStyle("height", std::to_string(height) + "px");
}

int TForm::outerWidth() const
{
    // The window keeps its own width whatever the browser's window and zoom (which may show
    // less of it, with scroll bars), as the desktop's does at a zoom; in full screen it is the
    // whole screen.
    const int fullScreenWidth = web_full_screen_width();
    return fullScreenWidth > 0 ? fullScreenWidth : native()->bounds.width;
}

void TForm::toggleFullScreen()
{
    web_toggle_full_screen();
}

void TForm::repaintAll()
{
    for (const std::unique_ptr<TComponent> &component : m_components) {
        if (auto *paintBox = dynamic_cast<TPaintBox *>(component.get()))
            paintBox->erase();
    }
}

void TForm::holdScrollRange(bool hold)
{
    web_hold_scroll_range(hold ? 1 : 0);
}

bool TForm::horizontalScrollBarShown() const
{
    return (web_scroll_bars() & 1) != 0;
}

bool TForm::verticalScrollBarShown() const
{
    return (web_scroll_bars() & 2) != 0;
}

void TForm::setStatusBar(std::initializer_list<TLabel *> labels)
{
    // A page has no status bar for a reader to ask for: its reader reads the labels in the
    // page's order (Orca's browse mode). They go there in this order, each right after the one
    // before, where the first stands: made one after another and apart on the screen, as the
    // readouts are, what lies above what stays as made.
    const TLabel *previous = nullptr;
    for (const TLabel *label : labels) {
        if (previous)
            web_place_after(label->native()->element(), previous->native()->element());
        previous = label;
    }
}

void TForm::setTabOrder(std::initializer_list<TControl *> controls)
{
    int index = 0;
    for (TControl *control : controls)
        control->native()->setAttribute("tabindex", std::to_string(++index));
}

TControl *TForm::focusedControl() const
{
    NativeComponent *component = web::componentOf(web_focused());
    if (!component || component == native())
        return nullptr;
    for (const std::unique_ptr<TComponent> &owned : m_components) {
        if (owned.get() == component->face)
            return dynamic_cast<TControl *>(owned.get());
    }
    return nullptr;
}

void TForm::addShortcut(KeyCombination keys, std::function<void()> action)
{
    web::native<web::Form>(*this)->shortcuts.push_back({ keys, std::move(action) });
}

void TForm::setShortcutEnabled(KeyCombination keys, bool enabled)
{
    for (web::Form::Shortcut &shortcut : web::native<web::Form>(*this)->shortcuts) {
        if (shortcut.keys == keys)
            shortcut.enabled = enabled;
    }
}

void TForm::announce(std::string_view text)
{
    web::Form *form = web::native<web::Form>(*this);
    if (!form->notice) {
        // A status region out of sight: a screen reader says what comes into it, nothing shows.
        form->notice = std::make_unique<NativeComponent>(web::ElementKind::Text);
        for (const auto &[property, value] : { std::pair { "left", "0" }, { "top", "0" },
                 { "width", "1px" }, { "height", "1px" }, { "overflow", "hidden" },
                 { "clip-path", "inset(50%)" }, { "white-space", "nowrap" } })
            form->notice->setStyle(property, value);
        form->notice->setAttribute("role", "status");
    }
    // Emptied first: the same notice again is heard again.
    web_set_text(form->notice->element(), "");
    web_set_text(form->notice->element(), std::string(text).c_str());
}

void TForm::activate() { }

void TForm::close()
{
    // Nothing runs on in a page whose program has ended.
    web::native<web::Form>(*this)->closed = true;
    web::holdTimers(true);
    web_close();
}

void TForm::adopt(TComponent *component)
{
    component->native()->face = component;
    m_components.emplace_back(component);
}
