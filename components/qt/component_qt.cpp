// The face's components over Qt's objects and widgets.
#include "native_qt.h"

#include <QStringList>

namespace qt {

QFont font(const Font &font)
{
    QFont result;
    QStringList families;
    for (const std::string &family : font.families)
        families << text(family);
    result.setFamilies(families);
    result.setPixelSize(font.pixelSize);
    return result;
}

QKeySequence keySequence(KeyCombination keys)
{
    int key = 0;
    switch (keys.key) {
    case Key::Left:
        key = Qt::Key_Left;
        break;
    case Key::Right:
        key = Qt::Key_Right;
        break;
    case Key::Up:
        key = Qt::Key_Up;
        break;
    case Key::Down:
        key = Qt::Key_Down;
        break;
    case Key::Home:
        key = Qt::Key_Home;
        break;
    case Key::End:
        key = Qt::Key_End;
        break;
    case Key::PageUp:
        key = Qt::Key_PageUp;
        break;
    case Key::PageDown:
        key = Qt::Key_PageDown;
        break;
    case Key::Escape:
        key = Qt::Key_Escape;
        break;
    case Key::Tab:
        key = Qt::Key_Tab;
        break;
    case Key::Plus:
        key = Qt::Key_Plus;
        break;
    case Key::Equal:
        key = Qt::Key_Equal;
        break;
    case Key::Minus:
        key = Qt::Key_Minus;
        break;
    case Key::Digit0:
        key = Qt::Key_0;
        break;
    case Key::C:
        key = Qt::Key_C;
        break;
    case Key::F1:
        key = Qt::Key_F1;
        break;
    case Key::F8:
        key = Qt::Key_F8;
        break;
    case Key::F9:
        key = Qt::Key_F9;
        break;
    case Key::F11:
        key = Qt::Key_F11;
        break;
    case Key::Other:
        return QKeySequence();
    }
    if (keys.control)
        key |= Qt::CTRL;
    if (keys.shift)
        key |= Qt::SHIFT;
    return QKeySequence(key);
}

Key keyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_Tab:
        return Key::Tab;
    case Qt::Key_Plus:
        return Key::Plus;
    case Qt::Key_Equal:
        return Key::Equal;
    case Qt::Key_Minus:
        return Key::Minus;
    case Qt::Key_0:
        return Key::Digit0;
    case Qt::Key_C:
        return Key::C;
    case Qt::Key_F1:
        return Key::F1;
    case Qt::Key_F8:
        return Key::F8;
    case Qt::Key_F9:
        return Key::F9;
    case Qt::Key_F11:
        return Key::F11;
    default:
        return Key::Other;
    }
}

} // namespace qt

std::string TComponent::name() const
{
    return qt::utf8(qt::native<QObject>(*this)->objectName());
}

void TComponent::setName(std::string_view name)
{
    qt::native<QObject>(*this)->setObjectName(qt::text(name));
}

Rect TControl::bounds() const
{
    const QRect g = qt::native(*this)->geometry();
    return Rect { g.x(), g.y(), g.width(), g.height() };
}

void TControl::setBounds(const Rect &bounds)
{
    qt::native(*this)->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

void TControl::setLeft(int left)
{
    QWidget *widget = qt::native(*this);
    widget->move(left, widget->y());
}

void TControl::move(int left, int top)
{
    qt::native(*this)->move(left, top);
}

bool TControl::visible() const
{
    return !qt::native(*this)->isHidden();
}

void TControl::show()
{
    qt::native(*this)->show();
}

void TControl::hide()
{
    qt::native(*this)->hide();
}

void TControl::setFont(const Font &font)
{
    qt::native(*this)->setFont(qt::font(font));
}

bool TControl::focused() const
{
    const QWidget *widget = qt::native(*this);
    return widget->hasFocus() || widget->window()->focusWidget() == widget;
}

void TControl::setFocus()
{
    qt::native(*this)->setFocus(Qt::OtherFocusReason);
}

void TControl::setAccessibleName(std::string_view name)
{
    qt::native(*this)->setAccessibleName(qt::text(name));
}

void TControl::setAccessibleDescription(std::string_view description)
{
    qt::native(*this)->setAccessibleDescription(qt::text(description));
}
