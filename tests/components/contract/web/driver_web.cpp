// The contract suites' driver over the web back end. The page runs in a real browser, and
// its runner (run.mjs) lends it what a user does and what the screen shows from outside:
// the browser's own mouse and keyboard input, pictures of the rendered page, and the
// program's pictures decoded from their files. The suites run as one long program that
// sleeps whenever it waits for the event loop; the browser then delivers its events, which
// reach the back end through its exported web_event as they do in the program.
//
// The browser's window is the form's: showing a form makes the page's viewport the form's
// outer size, as a browser window of that size would be. Points of a form's client area are
// those of the page's #form element.
#include "driver.h"

#include "native_web.h"

#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The page's side (contract_page.js): each waits for the browser and returns once done.

// JavaScript in the macros below: clang-format would lay it out as C++ (and split its ===).
// clang-format off
EM_ASYNC_JS(void, page_settle, (), { await contractPage.settle(); });

EM_ASYNC_JS(int, page_show, (int width, int height), {
    return await contractPage.show(width, height);
});

EM_JS(int, page_active, (), { return contractPage.active(); });

EM_JS(int, page_window_count, (), { return contractPage.windowCount(); });

EM_ASYNC_JS(void, page_mouse, (int kind, double x, double y), {
    await contractPage.mouse(kind, x, y);
});

EM_ASYNC_JS(int, page_leave, (int element, const int *points, int count), {
    return await contractPage.leave(element, points, count);
});

EM_ASYNC_JS(void, page_key, (int element, const char *keys), {
    await contractPage.key(element, UTF8ToString(keys));
});

EM_ASYNC_JS(int, page_screen, (int left, int top, int width, int height, uint32_t *pixels), {
    return await contractPage.screen(left, top, width, height, pixels);
});

EM_ASYNC_JS(char *, page_clipboard_text, (), { return await contractPage.clipboardText(); });

EM_ASYNC_JS(uint32_t *, page_clipboard_picture, (), {
    return await contractPage.clipboardPicture();
});

EM_ASYNC_JS(void, page_language, (const char *language), {
    await contractPage.language(UTF8ToString(language));
});

EM_ASYNC_JS(uint32_t *, page_program_picture, (const char *name), {
    return await contractPage.programPicture(UTF8ToString(name));
});
// clang-format on

/// A picture the page made with malloc: width, height, then the pixels 0xRRGGBB.
Picture takePicture(uint32_t *made)
{
    Picture picture;
    if (!made)
        return picture;
    picture.width = static_cast<int>(made[0]);
    picture.height = static_cast<int>(made[1]);
    picture.pixels.assign(made + 2, made + 2 + static_cast<size_t>(picture.width) * picture.height);
    std::free(made);
    return picture;
}

int elementOf(const TControl &control)
{
    return control.native()->element();
}

/// The middle of the whole pixel `at` of the control, in the form's client area.
void mouseAt(int kind, const TControl &control, Point at)
{
    page_mouse(kind, control.left() + at.x + 0.5, control.top() + at.y + 0.5);
}

enum MouseKind { Move = 0, Click = 1, Press = 2, Release = 3, WheelAway = 4, WheelToward = 5 };

/// The browser's name of a key and its modifiers ("Control+Shift+KeyC").
std::string keyName(KeyCombination keys)
{
    const char *name = nullptr;
    switch (keys.key) {
    case Key::Left:
        name = "ArrowLeft";
        break;
    case Key::Right:
        name = "ArrowRight";
        break;
    case Key::Up:
        name = "ArrowUp";
        break;
    case Key::Down:
        name = "ArrowDown";
        break;
    case Key::Home:
        name = "Home";
        break;
    case Key::End:
        name = "End";
        break;
    case Key::PageUp:
        name = "PageUp";
        break;
    case Key::PageDown:
        name = "PageDown";
        break;
    case Key::Escape:
        name = "Escape";
        break;
    case Key::Tab:
        name = "Tab";
        break;
    case Key::Plus:
        name = "+";
        break;
    case Key::Equal:
        name = "Equal";
        break;
    case Key::Minus:
        name = "Minus";
        break;
    case Key::Digit0:
        name = "Digit0";
        break;
    case Key::C:
        name = "KeyC";
        break;
    case Key::F1:
        name = "F1";
        break;
    case Key::F8:
        name = "F8";
        break;
    case Key::F9:
        name = "F9";
        break;
    case Key::F11:
        name = "F11";
        break;
    case Key::Other:
        return {};
    }
    return std::string(keys.control ? "Control+" : "") + (keys.shift ? "Shift+" : "") + name;
}

} // namespace

namespace contract {

void settle()
{
    // Back in the event loop, the back end brings what was drawn to the canvases, as it
    // does after every event; then the page's pictures decode and two frames are drawn.
    web::afterEvent();
    page_settle();
}

void waitMilliseconds(int milliseconds)
{
    web::afterEvent();
    emscripten_sleep(static_cast<unsigned>(milliseconds));
}

bool showForm(TForm &form)
{
    const Rect outer = form.native()->bounds;
    const bool shown = page_show(outer.width, outer.height) != 0;
    settle();
    return shown && isActive(form);
}

bool isActive(const TForm &)
{
    return page_active() != 0;
}

int shownWindowCount()
{
    return page_window_count();
}

void click(TControl &control, Point at)
{
    mouseAt(Click, control, at);
}

void pressKey(TControl &control, KeyCombination keys)
{
    const std::string name = keyName(keys);
    ASSERT_FALSE(name.empty()) << "a key the face does not name";
    page_key(elementOf(control), name.c_str());
}

void typeKey(TControl &control, char character)
{
    const std::string name = character == ' ' ? "Space"
        : character == '\r'                   ? "Enter"
                                              : std::string(1, character);
    page_key(elementOf(control), name.c_str());
}

void pressKeyInActiveWindow(KeyCombination keys)
{
    const std::string name = keyName(keys);
    ASSERT_FALSE(name.empty()) << "a key the face does not name";
    page_key(0, name.c_str());
}

void pressMouse(TControl &control, Point at)
{
    mouseAt(Press, control, at);
}

void dragMouse(TControl &control, Point at)
{
    mouseAt(Move, control, at);
}

void releaseMouse(TControl &control, Point at)
{
    mouseAt(Release, control, at);
}

void turnWheel(TControl &control, Point at, bool away)
{
    mouseAt(away ? WheelAway : WheelToward, control, at);
}

void moveMouse(TControl &control, Point at)
{
    // By way of the pixel beside it: a move to where the mouse already is would be no move.
    mouseAt(Move, control, Point { at.x > 0 ? at.x - 1 : at.x + 1, at.y });
    mouseAt(Move, control, at);
}

void leave(TControl &control)
{
    const Rect bounds = control.bounds();
    const int points[] = { bounds.left - 3, bounds.top, bounds.right() + 2, bounds.top, bounds.left,
        bounds.top - 3, bounds.left, bounds.bottom() + 2 };
    if (!page_leave(elementOf(control), points, 4))
        ADD_FAILURE() << "no place beside the control to move the mouse to";
}

uint32_t screenPixel(const TForm &form, Point at)
{
    return screenArea(form, Rect { at.x, at.y, 1, 1 }).pixel(0, 0);
}

Picture screenArea(const TForm &, Rect area)
{
    Picture picture { area.width, area.height, {} };
    picture.pixels.resize(static_cast<size_t>(area.width) * area.height);
    if (!page_screen(area.left, area.top, area.width, area.height, picture.pixels.data()))
        ADD_FAILURE() << "(" << area.left << ", " << area.top << ") + " << area.width << " × "
                      << area.height << " is not in the window";
    return picture;
}

std::string clipboardText()
{
    char *text = page_clipboard_text();
    if (!text)
        return {};
    std::string result(text);
    std::free(text);
    return result;
}

Picture clipboardPicture()
{
    return takePicture(page_clipboard_picture());
}

void useRegionalSettings(std::string_view locale)
{
    // The browser's language is the user's regional setting: "de_DE.UTF-8" is the language
    // "de-DE"; "C" and "POSIX", no language of the user's, are "und".
    std::string language(locale.substr(0, locale.find_first_of(".@")));
    for (char &c : language)
        if (c == '_')
            c = '-';
    if (language == "C" || language == "POSIX")
        language = "und";
    page_language(language.c_str());
}

Picture programPicture(std::string_view name)
{
    const Picture picture = takePicture(page_program_picture(std::string(name).c_str()));
    EXPECT_GT(picture.width, 0) << "no picture " << name;
    return picture;
}

} // namespace contract
