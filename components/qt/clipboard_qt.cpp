// The system's clipboard through Qt.
#include "clipboard.h"
#include "native_qt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

void copyTextToClipboard(std::string_view text)
{
    QGuiApplication::clipboard()->setText(qt::text(text));
}

void copyPictureToClipboard(const Picture &picture)
{
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            row[x] = 0xFF000000u | picture.pixel(x, y);
    }
    QGuiApplication::clipboard()->setImage(image);
}
