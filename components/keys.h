#pragma once

/// The keys the program reacts to by itself (shortcuts, the graph cursor); everything else
/// is the components' own business.
enum class Key {
    Other,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Escape,
    Tab,
    Plus,
    Equal,
    Minus,
    Digit0,
    C,
    F1,
    F8,
    F9,
    F11,
};

/// A key with the modifiers held down with it.
struct KeyCombination {
    Key key = Key::Other;
    bool control = false;
    bool shift = false;

    friend bool operator==(const KeyCombination &, const KeyCombination &) = default;
};

inline KeyCombination ctrl(Key key)
{
    return KeyCombination { key, true, false };
}
inline KeyCombination ctrlShift(Key key)
{
    return KeyCombination { key, true, true };
}
