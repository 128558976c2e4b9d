// The label, button, picture and paint box over the page's span, button, img and canvas.
#include "button.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "native_web.h"
#include "paint_box.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace web {

namespace {

/// The window's background: the button face of the desktop's palette.
constexpr Colour windowBackground = 0xEFEFEF;

} // namespace

class Label : public NativeComponent {
public:
    Label() : NativeComponent(ElementKind::Text)
    {
        sizedByContent = true;
        setAnnounces(true);
    }

    void setAnnounces(bool announces)
    {
        announcesChanges = announces;
        // A screen reader hears a new caption while the label is live, and reads the caption
        // whenever asked in any case.
        setAttribute("aria-live", announces ? "polite" : "off");
    }

    std::string caption;
    bool announcesChanges = true;
};

class Button : public NativeComponent {
public:
    Button() : NativeComponent(ElementKind::Button) { listen(element(), Listen::Button); }

    bool handle(Event event, int, int, int) override
    {
        if (event != Event::Click || !visible)
            return false;
        if (auto *button = static_cast<TButton *>(face); button && button->OnClick)
            button->OnClick();
        return true;
    }

    std::string caption;
    /// Whether the element is a live region now (its caption changed while it had the focus).
    bool live = false;
};

class PaintBox : public NativeComponent {
public:
    PaintBox(int width, int height)
        : NativeComponent(ElementKind::Canvas), surface(width, height, windowBackground)
    {
        web_set_canvas_size(element(), surface.width(), surface.height());
        // As large as its canvas until placed otherwise.
        bounds = Rect { 0, 0, surface.width(), surface.height() };
        placeElement();
        // Its pixels are blocks at any zoom or pixel ratio, never smoothed.
        setStyle("image-rendering", "pixelated");
        setAttribute("role", "img");
        addCanvas(this);
        surface.clear();
    }
    ~PaintBox() override { removeCanvas(this); }

    void flush() override
    {
        const DirtyRect dirty = surface.takeDirtyRect();
        if (dirty.isEmpty())
            return;
        // Only pixels whose colour differs from what the canvas shows go to it. The changed
        // rectangle of a tick is mostly pixels painted over and back again (the axis over
        // the curve, the curve over the axis, the whole area erased and drawn alike); the
        // canvas's picture, kept here, knows which came out different.
        const int width = surface.width();
        int left = dirty.x + dirty.width;
        int right = dirty.x - 1;
        int top = -1;
        int bottom = -1;
        for (int y = dirty.y; y < dirty.y + dirty.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            const uint32_t *drawn = surface.bits() + row;
            uint32_t *shown = m_shown.data() + row;
            bool changed = false;
            for (int x = dirty.x; x < dirty.x + dirty.width; ++x) {
                const uint32_t rgba = opaqueRgba(drawn[x]);
                if (shown[x] == rgba)
                    continue;
                shown[x] = rgba;
                changed = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            if (changed) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        if (top < 0)
            return;
        web_put_pixels(element(), m_shown.data(), width, surface.height(), left, top,
            right - left + 1, bottom - top + 1);
    }

    DrawingSurface surface;

private:
    /// 0xRRGGBB as the R, G, B, A bytes of an opaque canvas pixel, read as one
    /// little-endian word.
    static uint32_t opaqueRgba(uint32_t pixel)
    {
        return 0xFF000000u | ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
    }

    /// What the canvas shows, in its own byte order; a new canvas is transparent.
    std::vector<uint32_t> m_shown = std::vector<uint32_t>(
        static_cast<std::size_t>(surface.width()) * static_cast<std::size_t>(surface.height()), 0u);
};

} // namespace web

TLabel::TLabel(TForm &owner, std::string_view caption) : TControl(new web::Label)
{
    owner.adopt(this);
    setCaption(caption);
}

std::string TLabel::caption() const
{
    return web::native<web::Label>(*this)->caption;
}

void TLabel::setCaption(std::string_view caption)
{
    web::Label *label = web::native<web::Label>(*this);
    if (label->caption == caption)
        return;
    label->caption = caption;
    // A change that the focused control speaks itself (the slider's new value, which the
    // acceleration's readout shows too) is heard once, from the control: a live label takes
    // it as a new element in its place, which a reader does not announce. A reader keeps
    // what it learnt of an element, its liveness too (Orca does), so the label stays live
    // and is heard at its next change of another kind.
    if (label->announcesChanges && web::OwnChangeOfFocused::held())
        web_renew_text(label->element(), label->caption.c_str());
    else
        web_set_text(label->element(), label->caption.c_str());
}

void TLabel::setColor(Colour colour)
{
    native()->setStyle("background-color", web::cssColour(colour));
}

bool TLabel::announcesChanges() const
{
    return web::native<web::Label>(*this)->announcesChanges;
}

void TLabel::setAnnouncesChanges(bool announces)
{
    web::native<web::Label>(*this)->setAnnounces(announces);
}

void TLabel::setDecorative(bool decorative)
{
    if (decorative)
        native()->setAttribute("aria-hidden", "true");
    else
        native()->removeAttribute("aria-hidden");
}

TButton::TButton(TForm &owner, std::string_view caption) : TControl(new web::Button)
{
    owner.adopt(this);
    setCaption(caption);
}

std::string TButton::caption() const
{
    return web::native<web::Button>(*this)->caption;
}

void TButton::setCaption(std::string_view caption)
{
    web::Button *button = web::native<web::Button>(*this);
    // A screen reader in a page passes over a new name of the focused control (Orca in
    // Firefox does): the focused button's new caption ("Stop" becoming "Clear") is heard as
    // the change of a polite live region, any other button's caption is not.
    const bool live = caption != button->caption && focused();
    if (live != button->live) {
        if (live)
            button->setAttribute("aria-live", "polite");
        else
            button->removeAttribute("aria-live");
        button->live = live;
    }
    button->caption = caption;
    web_set_text(button->element(), button->caption.c_str());
}

void TButton::click()
{
    // A hidden button takes no clicks, not even from the program.
    native()->handle(web::Event::Click, 0, 0, 0);
}

TImage::TImage(TForm &owner, std::string_view pictureName)
    : TControl(new NativeComponent(web::ElementKind::Picture))
{
    owner.adopt(this);
    native()->setStyle("image-rendering", "pixelated");
    web_set_picture(native()->element(), std::string(pictureName).c_str());
}

TPaintBox::TPaintBox(TForm &owner, int width, int height)
    : TControl(new web::PaintBox(width, height))
{
    owner.adopt(this);
}

DrawingSurface &TPaintBox::canvas()
{
    return web::native<web::PaintBox>(*this)->surface;
}

const DrawingSurface &TPaintBox::canvas() const
{
    return web::native<web::PaintBox>(*this)->surface;
}

void TPaintBox::erase()
{
    canvas().clear();
}
