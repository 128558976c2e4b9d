// The image, as every back end must show it: one of the program's pictures by name,
// stretched over the component by repeating and dropping whole rows and columns, never
// smoothed.
#include "driver.h"

#include "form.h"
#include "image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

using namespace contract;

class Image : public ::testing::Test {
protected:
    void SetUp() override { form.setOuterBounds(0, 0, 400, 300); }

    /// What the shown form shows of the picture `name` at (10, 10) in the size given, in
    /// place of the one shown before.
    Picture show(const char *name, int width, int height)
    {
        if (shownBefore)
            shownBefore->hide();
        TImage &image = *new TImage(form, name);
        shownBefore = &image;
        image.setBounds(Rect { 10, 10, width, height });
        // Made on a form already shown: whether it shows by itself, the face leaves open.
        image.show();
        EXPECT_TRUE(showForm(form));
        settle();
        return screenArea(form, image.bounds());
    }

    TForm form;
    TImage *shownBefore = nullptr;
};

const char *const pictureNames[] = { "tree", "car_left", "car_right", "car_front", "beacon" };

TEST_F(Image, AtItsOwnSizeShowsThePicturePixelForPixel)
{
    for (const char *name : pictureNames) {
        SCOPED_TRACE(name);
        const Picture picture = programPicture(name);
        ASSERT_GT(picture.width, 0);
        const Picture shown = show(name, picture.width, picture.height);
        EXPECT_EQ(shown.pixels, picture.pixels);
    }
}

TEST_F(Image, StretchedByAWholeFactorRepeatsEveryPixel)
{
    const struct {
        const char *name;
        int factor;
    } rows[] = { { "beacon", 2 }, { "beacon", 3 }, { "car_left", 2 } };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.name) + " × " + std::to_string(row.factor));
        const Picture picture = programPicture(row.name);
        const Picture shown
            = show(row.name, picture.width * row.factor, picture.height * row.factor);
        int differing = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                differing += shown.pixel(x, y) != picture.pixel(x / row.factor, y / row.factor);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(Image, StretchedByAnyFactorShowsOnlyThePicturesOwnPixels)
{
    // Grown by a fraction, shrunk, and grown one way while shrunk the other.
    const struct {
        const char *name;
        int width, height;
    } rows[] = { { "car_left", 123, 54 }, { "car_front", 140, 100 }, { "tree", 34, 47 },
        { "tree", 30, 150 } };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(row.width) + " × "
            + std::to_string(row.height));
        const Picture picture = programPicture(row.name);
        const Picture shown = show(row.name, row.width, row.height);
        // Each pixel shown is one of the picture's pixels under it, give or take one row
        // or column for rounding: smoothing would show blends that the picture has nowhere
        // there.
        const auto under = [](int shownAt, int shownSize, int pictureSize) {
            const int first = shownAt * pictureSize / shownSize;
            const int last = ((shownAt + 1) * pictureSize + shownSize - 1) / shownSize - 1;
            return std::pair { std::max(first - 1, 0), std::min(last + 1, pictureSize - 1) };
        };
        int foreign = 0;
        for (int y = 0; y < shown.height; ++y) {
            const auto [top, bottom] = under(y, shown.height, picture.height);
            for (int x = 0; x < shown.width; ++x) {
                const auto [left, right] = under(x, shown.width, picture.width);
                bool found = false;
                for (int py = top; py <= bottom && !found; ++py)
                    for (int px = left; px <= right && !found; ++px)
                        found = picture.pixel(px, py) == shown.pixel(x, y);
                foreign += !found;
            }
        }
        EXPECT_EQ(foreign, 0);
        // Grown in a direction, the first and the last row or column are the picture's own.
        if (shown.width >= picture.width && shown.height >= picture.height) {
            EXPECT_EQ(shown.pixel(0, 0), picture.pixel(0, 0));
            EXPECT_EQ(shown.pixel(shown.width - 1, 0), picture.pixel(picture.width - 1, 0));
            EXPECT_EQ(shown.pixel(0, shown.height - 1), picture.pixel(0, picture.height - 1));
            EXPECT_EQ(shown.pixel(shown.width - 1, shown.height - 1),
                picture.pixel(picture.width - 1, picture.height - 1));
        }
    }
}

} // namespace
