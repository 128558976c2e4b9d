// The clipboard, as every back end must fill it: a text as UTF-8 and a picture pixel for
// pixel, as the system's clipboard then holds them.
#include "driver.h"

#include "clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace contract;

TEST(Clipboard, TextComesBackAsCopied)
{
    // Tabs and line breaks must survive unconverted, and so must characters that take several
    // bytes in UTF-8, such as − and €.
    const char *const texts[]
        = { "Zeit", "t/s\tx/m\n0,00\t0,00\n0,04\t0,01\n", "a(t) = −3,00 m/s²", "Größe: 12 € — ½" };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        copyTextToClipboard(text);
        settle();
        EXPECT_EQ(clipboardText(), text);
    }
}

TEST(Clipboard, PictureComesBackPixelForPixel)
{
    // 3 × 2 and 2 × 3 both hold six pixels, so only the separate width and height checks tell them
    // apart. Unequal channels show a swapped order: 0x010203 would return as 0x030201.
    const Picture pictures[] = {
        { 1, 1, { 0x123456 } },
        { 3, 2, { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x010203 } },
        { 2, 3, { 0xFEFEFE, 0x808080, 0x7F7F7F, 0x000001, 0x0000FE, 0xC0FFEE } },
    };
    for (const Picture &picture : pictures) {
        SCOPED_TRACE(std::to_string(picture.width) + " × " + std::to_string(picture.height));
        copyPictureToClipboard(picture);
        settle();
        const Picture copied = clipboardPicture();
        EXPECT_EQ(copied.width, picture.width);
        EXPECT_EQ(copied.height, picture.height);
        EXPECT_EQ(copied.pixels, picture.pixels);
    }
}

TEST(Clipboard, TheLastCopyHoldsIt)
{
    // No settle() between the two copies: the later one must win even while the earlier may still
    // be queued. Both orders are tried.
    copyPictureToClipboard(Picture { 1, 1, { 0xABCDEF } });
    copyTextToClipboard("danach");
    settle();
    EXPECT_EQ(clipboardText(), "danach");
    copyTextToClipboard("vorher");
    copyPictureToClipboard(Picture { 1, 1, { 0xABCDEF } });
    settle();
    // The braces make a list of one pixel; parentheses would make 0xABCDEF zeros.
    EXPECT_EQ(clipboardPicture().pixels, std::vector<uint32_t> { 0xABCDEF });
}

} // namespace
