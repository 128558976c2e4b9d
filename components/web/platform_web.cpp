// What the page offers besides its elements: the regional settings, the clipboard and the
// zoom, which in a browser is the browser's own.
#include "clipboard.h"
#include "form.h"
#include "native_web.h"
#include "regional_settings.h"
#include "zoom.h"

#include <optional>

namespace {

// Read once on first use, then only on reload: the separator is asked for on every tick.
std::optional<std::string> &cachedSeparator()
{
    static std::optional<std::string> separator;
    return separator;
}

/// Whether `text` is one character of UTF-8.
bool oneCharacter(const std::string &text)
{
    if (text.empty())
        return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.size() == length;
}

} // namespace

std::string decimalSeparator()
{
    std::optional<std::string> &separator = cachedSeparator();
    if (!separator) {
        char text[16] = {};
        web_decimal_separator(text, sizeof text);
        separator = text;
        if (!oneCharacter(*separator))
            separator = ".";
    }
    return *separator;
}

void reloadRegionalSettings()
{
    cachedSeparator().reset();
}

void copyTextToClipboard(std::string_view text)
{
    web_copy_text(std::string(text).c_str());
}

void copyPictureToClipboard(const Picture &picture)
{
    if (picture.width <= 0 || picture.height <= 0)
        return;
    std::vector<uint8_t> rgba;
    web::toRgba(picture.pixels.data(), picture.width, picture.width, picture.height, rgba);
    web_copy_picture(rgba.data(), picture.width, picture.height);
}

// The browser zooms the page itself (Ctrl+Plus, Ctrl+Minus, Ctrl+0, Ctrl with the wheel),
// and the canvases and pictures stay crisp at any zoom: the page is always at 100 % of its
// own logical size.
TZoom::TZoom(TForm &form) : TComponent(new NativeComponent)
{
    form.adopt(this);
}

int TZoom::percent() const
{
    return 100;
}

void TZoom::setPercent(int) { }

