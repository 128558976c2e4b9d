#include "accessibility_qt.h"

#include "at_spi_guard_qt.h"
#include "form_qt.h"
#include "image_qt.h"
#include "label_qt.h"
#include "paint_box_qt.h"
#include "track_bar_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace qt {

namespace {

/// The zoom's view that shows `widget` scaled, with the proxy that holds its window in the
/// view's scene; none while the widget shows in a window of its own (at 100 %).
std::pair<QGraphicsView *, QGraphicsProxyWidget *> zoomedIn(const QWidget *widget)
{
    const QWidget *top = widget;
    while (top->parentWidget() != nullptr && !top->isWindow())
        top = top->parentWidget();
    QGraphicsProxyWidget *proxy = top->graphicsProxyWidget();
    if (proxy == nullptr || proxy->scene() == nullptr || proxy->scene()->views().isEmpty())
        return { nullptr, nullptr };
    return { proxy->scene()->views().first(), proxy };
}

/// Where `widget` is on the screen, as a reader needs it to tell what lies beside what:
/// zoomed, where the view draws it, at the view's scale and scroll position.
QRect screenRect(const QWidget *widget)
{
    const auto [view, proxy] = zoomedIn(widget);
    if (view == nullptr)
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const QRect onView
        = view->mapFromScene(proxy->mapToScene(proxy->subWidgetRect(widget))).boundingRect();
    return QRect(view->viewport()->mapToGlobal(onView.topLeft()), onView.size());
}

/// A number a reader sets, as a whole position within minimum .. maximum: past either end (an
/// infinite one too) it is that end, as the keyboard's Home and End would have it; not a
/// number, or no number at all, it is nothing (std::nullopt).
std::optional<int> boundedPosition(const QVariant &value, int minimum, int maximum)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber || std::isnan(number))
        return std::nullopt;
    return int(std::clamp(std::nearbyint(number), double(minimum), double(maximum)));
}

/// The labels a client area gives a reader as its status bar (see setStatusBar), in order.
const char statusLabelsProperty[] = "statusLabels";

QList<QWidget *> statusLabels(const QWidget *clientArea)
{
    return clientArea != nullptr ? clientArea->property(statusLabelsProperty).value<QWidgetList>()
                                 : QList<QWidget *>();
}

/// The status bar of a client area: an object of a reader's only, that holds the labels
/// that tell the window's state. The reader's cache owns it once registered; it goes with
/// the client area.
class StatusBarAccessible : public QAccessibleInterface {
public:
    explicit StatusBarAccessible(QWidget *clientArea) : m_clientArea(clientArea) { }

    /// The client area's status bar, made and registered on the first call; none if the
    /// client area has no status labels.
    static QAccessibleInterface *of(QWidget *clientArea)
    {
        if (clientArea == nullptr || statusLabels(clientArea).isEmpty())
            return nullptr;
        const QVariant known = clientArea->property("statusBarAccessible");
        if (known.isValid())
            return QAccessible::accessibleInterface(known.value<QAccessible::Id>());
        auto *statusBar = new StatusBarAccessible(clientArea);
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(statusBar);
        clientArea->setProperty("statusBarAccessible", QVariant::fromValue(id));
        QObject::connect(
            clientArea, &QObject::destroyed, [id] { QAccessible::deleteAccessibleInterface(id); });
        return statusBar;
    }

    bool isValid() const override { return !m_clientArea.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_clientArea ? m_clientArea->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_clientArea.data());
    }
    int childCount() const override { return int(labels().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> all = labels();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index])
                                                : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(labels().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QWidget *label : labels()) {
            if (label->isVisible() && screenRect(label).contains(x, y))
                return QAccessible::queryAccessibleInterface(label);
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        QRect united;
        for (QWidget *label : labels())
            united |= screenRect(label);
        return united;
    }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_clientArea || !m_clientArea->isVisible();
        return state;
    }

private:
    QList<QWidget *> labels() const { return statusLabels(m_clientArea); }

    QPointer<QWidget> m_clientArea;
};

class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const TLabel *>(object())->caption();
        return QAccessibleWidget::text(kind);
    }
    QRect rect() const override { return screenRect(widget()); }
    QAccessibleInterface *parent() const override
    {
        if (statusLabels(widget()->parentWidget()).contains(widget()))
            return StatusBarAccessible::of(widget()->parentWidget());
        return QAccessibleWidget::parent();
    }
};

/// A picture, read as a graphic by its name.
class ImageAccessible : public QAccessibleWidget {
public:
    explicit ImageAccessible(QWidget *image) : QAccessibleWidget(image, QAccessible::Graphic) { }
    QRect rect() const override { return screenRect(widget()); }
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
        if (kind == QAccessible::Name)
            return trackBar()->spokenName();
        return QAccessibleWidget::text(kind);
    }

    QRect rect() const override { return screenRect(widget()); }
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
        const std::optional<int> number = boundedPosition(value,
            std::min(this->number(trackBar()->minimum()), this->number(trackBar()->maximum())),
            std::max(this->number(trackBar()->minimum()), this->number(trackBar()->maximum())));
        if (!number)
            return;
        trackBar()->setPosition(sign() * *number);
        emit trackBar()->changed();
    }

private:
    TTrackBar *trackBar() const { return static_cast<TTrackBar *>(object()); }
    int sign() const { return trackBar()->valueNegated() ? -1 : 1; }
    int number(int position) const { return sign() * position; }
};

/// A paint box: a chart, described by what it shows at the moment if it says so (see
/// spokenDescriptionProperty), else by its accessible description.
class PaintBoxAccessible : public QAccessibleWidget {
public:
    explicit PaintBoxAccessible(QWidget *paintBox) : QAccessibleWidget(paintBox, QAccessible::Chart)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description) {
            const QString spoken = object()->property(spokenDescriptionProperty).toString();
            if (!spoken.isEmpty())
                return spoken;
        }
        return QAccessibleWidget::text(kind);
    }
    QRect rect() const override { return screenRect(widget()); }
};

/// A scroll bar whose numbers run from 0 at its start to the length of the scrolled range,
/// whatever the range's own numbers are: a view that scrolls a scene has its ranges in the
/// scene's coordinates, and a reader would say negative positions.
class ScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScrollBarAccessible(QScrollBar *bar) : QAccessibleWidget(bar, QAccessible::ScrollBar)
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
            return QString::number(offset(bar()->value()));
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return offset(bar()->value()); }
    QVariant maximumValue() const override { return offset(bar()->maximum()); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }
    void setCurrentValue(const QVariant &value) override
    {
        if (const std::optional<int> number = boundedPosition(value, 0, offset(bar()->maximum())))
            bar()->setValue(bar()->minimum() + *number);
    }

private:
    QScrollBar *bar() const { return static_cast<QScrollBar *>(object()); }
    int offset(int value) const { return value - bar()->minimum(); }
};

/// A plain widget holding components: its decorative labels are left out of its children,
/// so that a reader neither reads them nor finds them by position.
///
/// Zoomed, the client area is a window of its own in the scene of the zoom's view: a reader
/// finds it in the window, as the child of the view's viewport, where it is drawn, and the
/// viewport has it as its child.
class ContainerAccessible : public QAccessibleWidget {
public:
    explicit ContainerAccessible(QWidget *widget) : QAccessibleWidget(widget) { }

    QAccessibleInterface *parent() const override
    {
        if (widget()->isWindow()) {
            if (QGraphicsView *view = zoomedIn(widget()).first)
                return QAccessible::queryAccessibleInterface(view->viewport());
        }
        return QAccessibleWidget::parent();
    }
    QRect rect() const override
    {
        // Zoomed, the client area is larger than the view: a reader is told the part the
        // view shows (a reader passes over a place that lies above and left of the screen).
        if (widget()->isWindow()) {
            if (QGraphicsView *view = zoomedIn(widget()).first) {
                const QWidget *viewport = view->viewport();
                return screenRect(widget())
                    & QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
            }
        }
        return screenRect(widget());
    }

    int childCount() const override { return int(readableChildren().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> children = readableChildren();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(readableChildren().indexOf(const_cast<QAccessibleInterface *>(child)));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QAccessibleInterface *child : readableChildren()) {
            if (child->rect().contains(x, y))
                return child;
        }
        return nullptr;
    }

private:
    QList<QAccessibleInterface *> readableChildren() const
    {
        QList<QAccessibleInterface *> children;
        // The viewport of the zoom's view: the window its scene holds.
        auto *view = qobject_cast<QGraphicsView *>(widget()->parentWidget());
        if (view != nullptr && view->viewport() == widget() && view->scene() != nullptr) {
            for (QGraphicsItem *item : view->scene()->items()) {
                auto *proxy = item->isWidget()
                    ? qobject_cast<QGraphicsProxyWidget *>(static_cast<QGraphicsWidget *>(item))
                    : nullptr;
                if (proxy != nullptr && proxy->widget() != nullptr && proxy->isVisible())
                    if (QAccessibleInterface *client
                        = QAccessible::queryAccessibleInterface(proxy->widget()))
                        children.append(client);
            }
        }
        // The status labels, if any, are read together, as a status bar where the first was.
        const QList<QWidget *> status = statusLabels(widget());
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            const auto *label = child ? qobject_cast<const TLabel *>(child->object()) : nullptr;
            if (label && status.contains(child->object())) {
                if (child->object() == status.first())
                    children.append(StatusBarAccessible::of(widget()));
                continue;
            }
            if (child && !(label && label->isDecorative()))
                children.append(child);
        }
        return children;
    }
};

/// The object a window's notices are said through (see announce): no size, nothing drawn.
const QString announcementName = QStringLiteral("Announcement");

class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {
    }
};

QAccessibleInterface *componentInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("QWidget") && object->objectName() == announcementName)
        return new AnnouncementAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("qt::TForm")) // a screen reader says the title of a window
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == QLatin1String("qt::TLabel"))
        return new LabelAccessible(static_cast<TLabel *>(object));
    if (className == QLatin1String("qt::TTrackBar"))
        return new TrackBarAccessible(static_cast<TTrackBar *>(object));
    if (className == QLatin1String("qt::TPaintBox"))
        return new PaintBoxAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("qt::TImage"))
        return new ImageAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("QScrollBar"))
        return new ScrollBarAccessible(static_cast<QScrollBar *>(object));
    // Only widgets of exactly this class: the factory is asked for each class of an object,
    // most derived first, and Qt's own interfaces for its widgets answer before this.
    if (className == QLatin1String("QWidget") && object->metaObject() == &QWidget::staticMetaObject)
        return new ContainerAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void announce(QWidget *window, const QString &text)
{
    auto *announcement = window->findChild<QWidget *>(announcementName, Qt::FindDirectChildrenOnly);
    if (announcement == nullptr) {
        announcement = new QWidget(window);
        announcement->setObjectName(announcementName);
        announcement->setAttribute(Qt::WA_TransparentForMouseEvents);
        announcement->setFocusPolicy(Qt::NoFocus);
        announcement->setGeometry(0, 0, 0, 0);
    }
    // Hidden and shown again: the reader hears it each time, even the same text twice.
    announcement->hide();
    announcement->setAccessibleName(text);
    announcement->show();
}

void setStatusBar(QWidget *clientArea, const QList<QWidget *> &labels)
{
    clientArea->setProperty(statusLabelsProperty, QVariant::fromValue(QWidgetList(labels)));
}

void installComponentAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(componentInterface);
    installAtSpiGuard();
}

} // namespace qt
