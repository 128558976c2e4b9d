#pragma once

#include "component.h"
#include "keys.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TLabel;

/// The main window: a top-level window whose components sit on a client area that
/// scrolls automatically.
///
/// - Its size is given as the outer size, frame included, and set once, when the window
///   first appears; once the window manager or the user has taken the window over
///   (maximise, full screen, resizing) their word holds.
/// - A screen too small for the outer size gets the window fitted to its available area.
/// - A scroll bar shows for a direction exactly while a visible component reaches beyond
///   the client area; hidden components never count.
/// - F11 toggles full screen; leaving it brings back the state from before.
/// - `repaintAll()` erases everything drawn on the window's paint boxes at once.
///
/// The form owns its components: they are made on it and deleted with it.
class TForm : public TControl {
public:
    TForm();
    ~TForm() override;

    std::string caption() const;
    void setCaption(std::string_view caption);
    /// The window's icon, one of the program's pictures by name.
    void setIcon(std::string_view pictureName);
    /// The colour of the window's texts.
    void setTextColour(Colour colour);

    /// Places the window by its outer rectangle, frame included.
    void setOuterBounds(int left, int top, int width, int height);
    /// The current outer width, frame included, following any resizing by the user, in
    /// logical pixels.
    int outerWidth() const;

    /// Full screen on, or off again to the state from before.
    void toggleFullScreen();
    /// Repaints the whole window at once, which erases what was drawn on its paint boxes.
    void repaintAll();

    /// Holds the scroll range while many components move, show or hide at once; it follows
    /// them once, when the last `enableAlign()` matches the first `disableAlign()`. Calls nest.
    void disableAlign();
    void enableAlign();

    /// Whether the automatic scroll bars are showing now.
    bool horizontalScrollBarShown() const;
    bool verticalScrollBarShown() const;

    /// The order in which Tab visits the controls.
    void setTabOrder(std::initializer_list<TControl *> controls);
    /// Labels that together tell the window's state, in the order a screen reader reads them
    /// as the window's status bar (on the desktop Orca's command for the status bar reads
    /// them; a page's reader finds them in the page's order). Nothing changes on screen.
    void setStatusBar(std::initializer_list<TLabel *> labels);
    /// The control that has the keyboard in this window, or that will have it when the
    /// window is active again; null if none of the form's controls.
    TControl *focusedControl() const;

    /// Runs `action` whenever `keys` are pressed in the window, wherever the focus is, before
    /// the control that has the keyboard sees them.
    void addShortcut(KeyCombination keys, std::function<void()> action);
    /// Turns the shortcuts for `keys` off (the keys then go to the control that has the
    /// keyboard, as if there were none) or on again. New shortcuts are on.
    void setShortcutEnabled(KeyCombination keys, bool enabled);

    /// Says `text` to a screen reader once, as a notice of the window's; nothing shows.
    void announce(std::string_view text);

    /// Brings the window to the front with the keyboard.
    void activate();
    /// Closes the window; closing the last one ends the program's event loop.
    void close();

    /// Takes a component made on this form into its keeping. Called by the components'
    /// constructors.
    void adopt(TComponent *component);

private:
    /// F11, the form's own key: called by each back end's constructor.
    void addFullScreenKey();

    /// The port: the platform's scroll range stops following the components (and follows
    /// them again, at once, where they now stand).
    void holdScrollRange(bool hold);

    std::vector<std::unique_ptr<TComponent>> m_components;
    /// How many `disableAlign()` wait for their `enableAlign()`.
    int m_alignHeld = 0;
};
