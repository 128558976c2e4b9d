#pragma once

// How the web back end keeps its page elements behind the components of the face. An
// element lives in the page's table (library_components.js) under a handle; the browser's
// events come back as small numbers to the component that owns the handle. The page takes
// the numbers of the enums below and of `Key` from these headers as it is linked
// (page_codes.cmake) and copies none: a new key whose browser name is its own (Enter, F2)
// is, for the page, one line in keys.h.
#include "component.h"
#include "keys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

/// What an element is made as.
enum class ElementKind { Page = 0, Canvas, Text, Picture, Button, Slider, Box, Window };

/// The browser's events, as the page passes them on.
enum class Event {
    Click = 1,
    KeyDown = 2,
    KeyUp = 3,
    Input = 4,
    Change = 5,
    Wheel = 6,
    Visibility = 7,
    LanguageChange = 8,
    PointerMove = 9,
    PointerDown = 10,
    PointerLeave = 11,
    Blur = 12,
    CloseBox = 13,
    PointerUp = 14,
    PointerCancel = 15,
};

/// Which of the browser's events an element passes on (web_listen).
enum class Listen {
    /// A button: Click.
    Button = 1,
    /// The thrust slider: KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, PointerCancel,
    /// Wheel.
    TrackBar,
    /// The page: KeyDown, Visibility, LanguageChange.
    Page,
    /// A graph: PointerMove, PointerDown, PointerLeave, KeyDown, Blur.
    Graph,
    /// A text window: KeyDown, CloseBox.
    TextWindow,
};

/// What a pointer going down is, as the page passes it on.
enum PointerKind { PrimaryButton = 1, Finger = 2 };

/// A key event's modifiers, as the page passes them on.
enum Modifier { Control = 1, Shift = 2, Repeat = 4 };

inline KeyCombination keyCombination(int key, int modifiers)
{
    return KeyCombination { static_cast<Key>(key), (modifiers & Control) != 0,
        (modifiers & Shift) != 0 };
}

/// Runs after every event the program handled: what was drawn reaches the canvases.
void afterEvent();

} // namespace web

/// The back end's part of a component: its element on the page (0 for a component without
/// one: a timer, the zoom) and what the face asks of it.
class NativeComponent {
public:
    explicit NativeComponent(web::ElementKind kind);
    /// A component without an element.
    NativeComponent();
    NativeComponent(const NativeComponent &) = delete;
    NativeComponent &operator=(const NativeComponent &) = delete;
    virtual ~NativeComponent();

    int element() const { return m_element; }
    /// Whether the event was the component's (the page's default for it is then prevented).
    virtual bool handle(web::Event event, int a, int b, int c);
    /// Brings what was drawn since the last call to the page (a paint box).
    virtual void flush() { }

    std::string name;
    TComponent *face = nullptr;
    Rect bounds;
    bool visible = true;
    /// Who hears the element's events besides the component itself (the graph cursor a
    /// paint box's).
    std::function<bool(web::Event event, int a, int b, int c)> listener;
    /// Whether the element's size follows its content (a label) rather than its bounds.
    bool sizedByContent = false;

    void setStyle(const char *property, std::string_view value) const;
    void setAttribute(const char *attribute, std::string_view value) const;
    void removeAttribute(const char *attribute) const;
    void placeElement() const;

private:
    int m_element = 0;
};

namespace web {

/// Paint boxes announce themselves here, to be flushed after every event.
void addCanvas(NativeComponent *canvas);
void removeCanvas(NativeComponent *canvas);

/// Runs `task` once the window's first picture is on the screen (at once after that): what
/// only a screen reader needs, and that would cost the first paint time, waits for it.
void whenPainted(std::function<void()> task);

/// While the page is hidden the timers hold; shown again, each starts a fresh period.
void holdTimers(bool hold);

/// Held while the program answers a change of a control that has the keyboard and speaks
/// its new value itself (the slider's value text, read by a screen reader as it changes):
/// what the answer rewrites elsewhere on the page (the readout of the same acceleration)
/// is then not announced as well. Holds nest.
class OwnChangeOfFocused {
public:
    /// Holds while it lives, if `held`.
    explicit OwnChangeOfFocused(bool held);
    ~OwnChangeOfFocused();
    OwnChangeOfFocused(const OwnChangeOfFocused &) = delete;
    OwnChangeOfFocused &operator=(const OwnChangeOfFocused &) = delete;

    /// Whether one is held now.
    static bool held();

private:
    bool m_held;
};

/// The component behind `handle`, or null.
NativeComponent *componentOf(int handle);

template<typename T>
T *native(const TComponent &component)
{
    return static_cast<T *>(component.native());
}

/// The pixels (0xRRGGBB in the low bits) of `width` × `height` starting at `first`, `stride`
/// apart row to row, as the R, G, B, A bytes of an opaque canvas image.
void toRgba(const uint32_t *first, int stride, int width, int height, std::vector<uint8_t> &rgba);

/// CSS text for a colour 0xRRGGBB.
std::string cssColour(Colour colour);

} // namespace web

extern "C" {
// The page's functions (library_components.js).
int web_create(int kind);
void web_destroy(int handle);
void web_set_id(int handle, const char *name);
void web_set_bounds(int handle, int left, int top, int width, int height, int sized);
int web_measure(int handle);
void web_set_text(int handle, const char *text);
void web_renew_text(int handle, const char *text);
void web_place_after(int handle, int after);
void web_set_visible(int handle, int visible);
void web_set_style(int handle, const char *property, const char *value);
void web_set_attribute(int handle, const char *name, const char *value);
void web_focus(int handle);
int web_focused();
void web_listen(int handle, int what);
void web_set_range(int handle, int minimum, int maximum, int position, int reversed);
int web_slider_travel(int handle);
int web_slider_thumb();
void web_set_picture(int handle, const char *name);
void web_set_canvas_size(int handle, int width, int height);
void web_put_pixels(int handle, const void *rgba, int canvasWidth, int canvasHeight, int x, int y,
    int width, int height);
double web_now();
int web_set_timeout(double milliseconds, void *timer);
void web_clear_timeout(int id);
void web_ready();
void web_after_paint();
void web_decimal_separator(char *out, int size);
int web_full_screen_width();
int web_scroll_bars();
void web_hold_scroll_range(int hold);
void web_set_title(const char *text);
void web_toggle_full_screen();
void web_close();
void web_copy_text(const char *text);
void web_copy_picture(const void *rgba, int width, int height);
void web_text_window_fill(int handle, const char *json);
int web_sound_available();
void web_sound_append(void *sound, const int16_t *samples, int count, int sampleRate);
void web_sound_stop(void *sound);
}

namespace web {

/// Has the page pass on the element's events of `what`.
inline void listen(int element, Listen what)
{
    web_listen(element, static_cast<int>(what));
}

} // namespace web
