#include "accessibility_qt.h"

#include "form_qt.h"
#include "image_qt.h"
#include "label_qt.h"
#include "paint_box_qt.h"
#include "track_bar_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace qt {

namespace {

class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const TLabel *>(object())->caption();
        return QAccessibleWidget::text(kind);
    }
};

class TrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TrackBarAccessible(TTrackBar *trackBar)
        : QAccessibleWidget(trackBar, QAccessible::Slider)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return trackBar()->valueText();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return number(trackBar()->position()); }
    QVariant maximumValue() const override
    {
        return number(sign() > 0 ? trackBar()->maximum() : trackBar()->minimum());
    }
    QVariant minimumValue() const override
    {
        return number(sign() > 0 ? trackBar()->minimum() : trackBar()->maximum());
    }
    QVariant minimumStepSize() const override { return trackBar()->singleStep(); }
    void setCurrentValue(const QVariant &value) override
    {
        // Set by the user through their assistive technology: reported like a move of the
        // thumb, so the program follows it.
        trackBar()->setPosition(sign() * value.toInt());
        emit trackBar()->changed();
    }

private:
    TTrackBar *trackBar() const { return static_cast<TTrackBar *>(object()); }
    int sign() const { return trackBar()->valueNegated() ? -1 : 1; }
    int number(int position) const { return sign() * position; }
};

QAccessibleInterface *componentInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("qt::TForm")) // a screen reader says the title of a window
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == QLatin1String("qt::TLabel"))
        return new LabelAccessible(static_cast<TLabel *>(object));
    if (className == QLatin1String("qt::TTrackBar"))
        return new TrackBarAccessible(static_cast<TTrackBar *>(object));
    if (className == QLatin1String("qt::TPaintBox"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
    if (className == QLatin1String("qt::TImage"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installComponentAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(componentInterface);
}

} // namespace qt
