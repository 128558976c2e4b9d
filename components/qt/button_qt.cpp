#include "button_qt.h"
#include "button.h"
#include "form.h"
#include "form_qt.h"
#include "native_qt.h"

#include <QEvent>

namespace qt {

TButton::TButton(QWidget *parent, const QString &caption) : QPushButton(caption, parent)
{
    // Enter presses the focused button, as Space does.
    setAutoDefault(true);
}

bool TButton::event(QEvent *event)
{
    if (isHidden()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            event->ignore();
            return true;
        default:
            break;
        }
    }
    return QPushButton::event(event);
}

} // namespace qt

// The face's button over the widget above.

TButton::TButton(TForm &owner, std::string_view caption)
    : TControl(qt::nativeOf(
        new qt::TButton(qt::native<qt::TForm>(owner)->clientArea(), qt::text(caption))))
{
    owner.adopt(this);
    QPushButton *button = qt::native<QPushButton>(*this);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (OnClick)
            OnClick();
    });
}

std::string TButton::caption() const
{
    return qt::utf8(qt::native<qt::TButton>(*this)->caption());
}

void TButton::setCaption(std::string_view caption)
{
    qt::native<qt::TButton>(*this)->setCaption(qt::text(caption));
}

void TButton::click()
{
    // A hidden button takes no clicks, not even from the program.
    QPushButton *button = qt::native<QPushButton>(*this);
    if (!button->isHidden())
        button->click();
}
