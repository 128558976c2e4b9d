#include "button_qt.h"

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
