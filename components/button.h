#pragma once

#include "component.h"

#include <functional>

class TForm;

/// A push button with a caption; Space and Enter press it while it has the focus. A hidden
/// button takes no clicks and no keys. A screen reader reads it by its current caption.
class TButton : public TControl {
public:
    TButton(TForm &owner, std::string_view caption);

    std::string caption() const;
    void setCaption(std::string_view caption);

    /// Presses the button as a click would; a hidden button ignores it.
    void click();

    /// Runs after every press of the button.
    std::function<void()> OnClick;
};
