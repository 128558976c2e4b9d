// The slider's rules: where each key takes the thumb, on every platform.
#include "track_bar.h"

#include <gtest/gtest.h>

TEST(TrackBarRules, WhereAKeyTakesTheThumb)
{
    // -10 stands at the top: Up, Left and Page Up go towards it.
    const struct {
        const char *name;
        Key key;
        int from;
        std::optional<int> to;
    } rows[] = {
        { "Up", Key::Up, 0, -1 },
        { "Left", Key::Left, 3, 2 },
        { "Page Up: one position, as an arrow", Key::PageUp, -5, -6 },
        { "Down", Key::Down, 0, 1 },
        { "Right", Key::Right, 3, 4 },
        { "Page Down", Key::PageDown, 9, 10 },
        { "Home: the top end", Key::Home, 4, -10 },
        { "End: the bottom end", Key::End, -4, 10 },
        { "Up at the top end stays", Key::Up, -10, -10 },
        { "Page Up at the top end stays", Key::PageUp, -10, -10 },
        { "Down at the bottom end stays", Key::Down, 10, 10 },
        { "Right at the bottom end stays", Key::Right, 10, 10 },
        { "Home at the top end", Key::Home, -10, -10 },
        { "Escape is the window's", Key::Escape, 0, std::nullopt },
        { "Tab is the window's", Key::Tab, 0, std::nullopt },
        { "Plus is the zoom's", Key::Plus, 0, std::nullopt },
        { "F1 is the window's", Key::F1, 0, std::nullopt },
        { "other keys", Key::Other, 0, std::nullopt },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(trackBarRules::keyTarget(row.key, row.from), row.to);
        EXPECT_EQ(trackBarRules::isNavigationKey(row.key), row.to.has_value());
    }
}

TEST(TrackBarRules, ARangeFromMinusTenToTen)
{
    EXPECT_EQ(trackBarRules::minimum, -10);
    EXPECT_EQ(trackBarRules::maximum, 10);
    for (const auto &[set, bounded] : { std::pair { 3, 3 }, { -11, -10 }, { 11, 10 }, { 250, 10 },
             { -10, -10 }, { 10, 10 }, { 0, 0 } })
        EXPECT_EQ(trackBarRules::bounded(set), bounded) << set;
}
