// What the page offers besides its elements: the regional settings, the clipboard and the
// zoom, which in a browser is the browser's own.
#include "clipboard.h"
#include "form.h"
#include "native_web.h"
#include "regional_settings.h"
#include "zoom.h"

std::string readDecimalSeparator()
{
    char text[16] = {};
    web_decimal_separator(text, sizeof text);
    return text;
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
