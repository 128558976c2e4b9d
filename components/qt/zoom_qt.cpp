#include "zoom_qt.h"
#include "form.h"

#include "form_qt.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>
#include "native_qt.h"
#include "zoom.h"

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
}

QGraphicsView *TZoom::view() const
{
    return m_percent == 100 ? nullptr : m_view;
}

void TZoom::zoomIn()
{
    const auto next = std::upper_bound(std::begin(steps), std::end(steps), m_percent);
    if (next != std::end(steps))
        setPercent(*next);
}

void TZoom::zoomOut()
{
    const auto at = std::lower_bound(std::begin(steps), std::end(steps), m_percent);
    if (at != std::begin(steps))
        setPercent(*(at - 1));
}

void TZoom::setPercent(int percent)
{
    if (percent == m_percent
        || std::find(std::begin(steps), std::end(steps), percent) == std::end(steps))
        return;
    const int before = m_percent;
    m_percent = percent;
    m_form.setZoomPercent(percent);
    if (percent == 100)
        showUnscaled();
    else
        showScaled(percent / 100.0);
    resizeWindow(before, percent);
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
        m_proxy = new ClientProxy;
        m_proxy->setWidget(client);
        m_scene->addItem(m_proxy);
        connect(m_proxy, &QGraphicsWidget::geometryChanged, m_scene,
            [this] { m_scene->setSceneRect(m_proxy->geometry()); });
        m_scene->setSceneRect(m_proxy->geometry());
        scrollArea->hide();
        m_view->show();
        m_view->setFocus(Qt::OtherFocusReason);
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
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
    scrollArea->setWidget(client);
    client->show();
    m_view->hide();
    scrollArea->show();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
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

void TZoom::resizeWindow(int from, int to)
{
    // A maximised or full-screen window keeps its size; so does one not yet shown.
    if (m_form.windowState() != Qt::WindowNoState || !m_form.isVisible())
        return;
    // The outer size, frame included, grows with the zoom, so that divided by the zoom it
    // is the logical outer size again (808 px at every step).
    const QRect frame = m_form.frameGeometry();
    const QSize margins = frame.size() - m_form.size();
    // Unless the user has resized the window since the last zoom, the outer size at 100 % is
    // the one from before: at a large zoom the screen may have cut the window short.
    if (m_unzoomedOuterSize.isEmpty() || m_form.size() != m_sizeGiven)
        m_unzoomedOuterSize = frame.size() * 100 / from;
    QSize size = m_unzoomedOuterSize * to / 100 - margins;
    QPoint topLeft = frame.topLeft();
    if (const QScreen *screen = m_form.screen()) {
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size() - margins);
        // Kept on the screen: moved back left or up where it would reach beyond.
        topLeft.setX(std::max(available.left(),
            std::min(topLeft.x(), available.right() + 1 - size.width() - margins.width())));
        topLeft.setY(std::max(available.top(),
            std::min(topLeft.y(), available.bottom() + 1 - size.height() - margins.height())));
    }
    m_form.resize(size);
    m_sizeGiven = size;
    if (topLeft != frame.topLeft())
        m_form.move(topLeft);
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

TZoom::TZoom(TForm &form)
    : TComponent(qt::nativeOf(new qt::TZoom(*qt::native<qt::TForm>(form))))
{
    form.adopt(this);
}

int TZoom::percent() const
{
    return qt::native<qt::TZoom>(*this)->percent();
}

void TZoom::setPercent(int percent)
{
    qt::native<qt::TZoom>(*this)->setPercent(percent);
}

void TZoom::zoomIn()
{
    qt::native<qt::TZoom>(*this)->zoomIn();
}

void TZoom::zoomOut()
{
    qt::native<qt::TZoom>(*this)->zoomOut();
}
