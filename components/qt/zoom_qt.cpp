#include "zoom_qt.h"
#include "form.h"

#include "form_qt.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QWheelEvent>

#include "native_qt.h"
#include "zoom.h"
#include <algorithm>

namespace qt {

namespace {

/// The client area inside the view. Tab past the last control goes round to the first
/// again, as in a window, instead of leaving the client area for nothing.
class ClientProxy : public QGraphicsProxyWidget {
protected:
    bool focusNextPrevChild(bool next) override
    {
        if (QGraphicsProxyWidget::focusNextPrevChild(next))
            return true;
        QWidget *client = widget();
        if (!client)
            return false;
        QWidget *from = client->focusWidget() ? client->focusWidget() : client;
        for (QWidget *candidate = step(from, next); candidate && candidate != from;
             candidate = step(candidate, next)) {
            if (candidate != client && client->isAncestorOf(candidate)
                && (candidate->focusPolicy() & Qt::TabFocus) && candidate->isVisibleTo(client)
                && candidate->isEnabled()) {
                candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return false;
    }

private:
    static QWidget *step(QWidget *widget, bool next)
    {
        return next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    }
};

} // namespace

TZoom::TZoom(TForm &form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("Zoom"));
    // A wheel turn goes to the widget under the mouse (the slider takes it for itself), so
    // Ctrl+wheel is caught before any widget of the form sees it.
    qApp->installEventFilter(this);
    connect(&m_form, &TForm::componentFocused, this, &TZoom::bringIntoView);
}

void TZoom::bringIntoView(QWidget *component)
{
    if (!m_proxy || !m_view->isVisible())
        return;
    // As the window's own scroll area does at 100 %: the control and a margin around it, as
    // much of the margin as the view has room for (a tall slider at 300 % on a small screen).
    const QRectF area = m_proxy->mapRectToScene(m_proxy->subWidgetRect(component));
    const QSize shown = m_view->mapFromScene(area).boundingRect().size();
    const QSize room = m_view->viewport()->size();
    m_view->ensureVisible(area, std::clamp((room.width() - shown.width()) / 2, 0, 50),
        std::clamp((room.height() - shown.height()) / 2, 0, 50));
}

QGraphicsView *TZoom::view() const
{
    return m_percent == 100 ? nullptr : m_view;
}

void TZoom::zoomIn()
{
    setPercent(zoomStepAfter(m_percent));
}

void TZoom::zoomOut()
{
    setPercent(zoomStepBefore(m_percent));
}

void TZoom::setPercent(int percent)
{
    if (percent == m_percent || !isZoomStep(percent))
        return;
    m_percent = percent;
    if (percent == 100)
        showUnscaled();
    else
        showScaled(percent / 100.0);
    // The window's size follows, in the form's one rule for logical and device sizes.
    m_form.setZoomPercent(percent);
    if (percent == 100)
        bringIntoViewUnscaled();
    emit percentChanged(percent);
}

void TZoom::showScaled(double factor)
{
    QWidget *client = m_form.clientArea();
    auto *scrollArea = m_form.findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    if (!m_view) {
        m_view = new QGraphicsView(&m_form);
        m_view->setObjectName(QStringLiteral("ZoomView"));
        m_scene = new QGraphicsScene(m_view);
        m_view->setScene(m_scene);
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_view->setBackgroundBrush(m_form.palette().brush(QPalette::Window));
        // Pixels of the graphs and pictures become blocks, never smoothed; texts stay sharp.
        m_view->setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_view->setRenderHint(QPainter::TextAntialiasing, true);
        m_view->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
        // A new zoom keeps the top left corner in place, as the scroll area starts there.
        m_view->setTransformationAnchor(QGraphicsView::NoAnchor);
        m_view->setResizeAnchor(QGraphicsView::NoAnchor);
        m_form.layout()->addWidget(m_view);
    }
    if (!m_proxy) {
        QPointer<QWidget> focus = focusInClientArea();
        scrollArea->takeWidget();
        // On its own in the scene the client area would take the application's font and
        // colours; the readouts and the labels are drawn in the window's, as at 100 %.
        client->setFont(m_form.font());
        client->setPalette(m_form.palette());
        m_proxy = new ClientProxy;
        m_proxy->setWidget(client);
        // A window remembers whether its focus last moved by the keyboard, and the style
        // outlines the focused control only then: the client area, a window of its own in
        // the view, takes this over from the window it leaves, and gives it back.
        client->setAttribute(
            Qt::WA_KeyboardFocusChange, m_form.testAttribute(Qt::WA_KeyboardFocusChange));
        m_scene->addItem(m_proxy);
        connect(m_proxy, &QGraphicsWidget::geometryChanged, m_scene,
            [this] { m_scene->setSceneRect(m_proxy->geometry()); });
        m_scene->setSceneRect(m_proxy->geometry());
        scrollArea->hide();
        m_view->show();
        m_view->setFocus(Qt::OtherFocusReason);
        // Not a move of the focus: the view starts at the top left corner.
        if (focus)
            focus->setFocus(Qt::NoFocusReason);
    }
    m_view->setTransform(QTransform::fromScale(factor, factor));
}

void TZoom::showUnscaled()
{
    if (!m_proxy)
        return;
    QWidget *client = m_form.clientArea();
    auto *scrollArea = m_form.findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    QPointer<QWidget> focus = focusInClientArea();
    m_proxy->setWidget(nullptr);
    m_scene->removeItem(m_proxy);
    delete m_proxy;
    m_proxy = nullptr;
    // Back in the window, the client area takes the window's font and colours again.
    client->setFont(QFont());
    client->setPalette(QPalette());
    m_form.setAttribute(
        Qt::WA_KeyboardFocusChange, client->testAttribute(Qt::WA_KeyboardFocusChange));
    client->setAttribute(Qt::WA_KeyboardFocusChange, false);
    scrollArea->setWidget(client);
    client->show();
    m_view->hide();
    scrollArea->show();
    if (focus)
        focus->setFocus(Qt::NoFocusReason);
}

void TZoom::bringIntoViewUnscaled()
{
    // Back in the scroll area, which kept the place it had before the zoom: the control with
    // the keyboard comes into view, as Tab brings it there.
    QWidget *focus = focusInClientArea();
    auto *scrollArea = m_form.findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    if (!focus || !scrollArea)
        return;
    m_form.layout()->activate();
    scrollArea->ensureWidgetVisible(focus);
}

QWidget *TZoom::focusInClientArea() const
{
    // The control with the keyboard keeps it when the client area moves between the
    // scroll area and the view.
    QWidget *client = m_form.clientArea();
    QWidget *focus = QApplication::focusWidget();
    if (focus && client->isAncestorOf(focus))
        return focus;
    focus = client->focusWidget();
    return focus && client->isAncestorOf(focus) ? focus : nullptr;
}

bool TZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!(wheel->modifiers() & Qt::ControlModifier) || !widget)
        return false;
    // Zoomed, the client area is a window of its own inside the view.
    QWidget *client = m_form.clientArea();
    if (widget != &m_form && !m_form.isAncestorOf(widget) && widget != client
        && !client->isAncestorOf(widget))
        return false;
    const int delta = wheel->angleDelta().y();
    if (delta > 0)
        zoomIn();
    else if (delta < 0)
        zoomOut();
    return true;
}

} // namespace qt

// The face's zoom over the one above.

TZoom::TZoom(TForm &form) : TComponent(qt::nativeOf(new qt::TZoom(*qt::native<qt::TForm>(form))))
{
    form.adopt(this);
    qt::TZoom *zoom = qt::native<qt::TZoom>(*this);
    QObject::connect(zoom, &qt::TZoom::percentChanged, zoom, [this](int percent) {
        if (OnChange)
            OnChange(percent);
    });
}

int TZoom::percent() const
{
    return qt::native<qt::TZoom>(*this)->percent();
}

void TZoom::setPercent(int percent)
{
    qt::native<qt::TZoom>(*this)->setPercent(percent);
}
