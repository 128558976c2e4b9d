#pragma once

#include "appearance.h"
#include "geometry.h"

#include <string>
#include <string_view>

/// What a back end keeps behind a component: its own widget, element or timer. Only the
/// back end that made it knows what it is.
class NativeComponent;

/// The base of everything a form owns. A component belongs to the form it was made on,
/// which deletes it with itself; its native part goes with the form's native window.
/// Everything runs on the user-interface thread.
class TComponent {
public:
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;
    virtual ~TComponent() = default;

    /// The name the layout gives the component ("Bild1", "B_Start"); tools find it by it.
    std::string name() const;
    void setName(std::string_view name);

    /// The back end's part of the component.
    NativeComponent *native() const { return m_native; }

protected:
    explicit TComponent(NativeComponent *native) : m_native(native) { }

private:
    NativeComponent *m_native;
};

/// A component with a place on the form: bounds in logical pixels relative to the form's
/// client area, visibility, font, focus and what a screen reader says of it.
class TControl : public TComponent {
public:
    Rect bounds() const;
    int left() const { return bounds().left; }
    int top() const { return bounds().top; }
    int width() const { return bounds().width; }
    int height() const { return bounds().height; }
    void setBounds(const Rect &bounds);
    void setLeft(int left);
    void move(int left, int top);

    /// Whether the control is shown where it stands (its own flag: true for a control of a
    /// form not yet on the screen, false once hidden).
    bool visible() const;
    void show();
    void hide();

    /// The font of the control's texts; by default the form's.
    void setFont(const Font &font);

    /// Whether the control has the keyboard (within its window).
    bool focused() const;
    void setFocus();

    /// What a screen reader says of the control, for those without a caption of their own.
    void setAccessibleName(std::string_view name);
    void setAccessibleDescription(std::string_view description);

protected:
    using TComponent::TComponent;
};
