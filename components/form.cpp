#include "form.h"

#include "paint_box.h"
#include "regional_settings.h"

#include <QChildEvent>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

TForm::TForm(QWidget *parent)
    : QWidget(parent), m_scrollArea(new QScrollArea(this)), m_clientArea(new QWidget)
{
    // The button-face colour of the system is the palette's window colour.
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The user may narrow the window as far as the window manager lets them.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_scrollArea);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The scrolling is the window's own, not a control: Tab must not stop on it, or the
    // focus would vanish between the last component and the first.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollArea->setWidget(m_clientArea);
    m_scrollArea->viewport()->setBackgroundRole(QPalette::Window);
    m_scrollArea->viewport()->setAutoFillBackground(true);
    m_clientArea->setAutoFillBackground(true);
    m_clientArea->setAttribute(Qt::WA_StaticContents);
    m_scrollArea->viewport()->setAttribute(Qt::WA_StaticContents);
    m_clientArea->installEventFilter(this);
    updateScrollRange();
    // The regional settings as they stand when the program starts.
    reloadRegionalSettings();
}

void TForm::setOuterBounds(int left, int top, int width, int height)
{
    m_outerSize = QSize(width, height);
    m_appliedFrame = QMargins();
    move(left, top); // a window's position is that of its frame
    resize(width, height);
    applyOuterSize();
}

int TForm::outerWidth() const
{
    return frameGeometry().width();
}

void TForm::applyOuterSize()
{
    if (m_outerSize.isEmpty() || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame == m_appliedFrame)
        return;
    m_appliedFrame = frame;
    resize(m_outerSize.width() - frame.left() - frame.right(),
        m_outerSize.height() - frame.top() - frame.bottom());
}

void TForm::repaintAll()
{
    for (TPaintBox *paintBox : m_clientArea->findChildren<TPaintBox *>())
        paintBox->erase();
    update();
}

bool TForm::horizontalScrollBarShown() const
{
    return m_scrollArea->horizontalScrollBar()->isVisible();
}

bool TForm::verticalScrollBarShown() const
{
    return m_scrollArea->verticalScrollBar()->isVisible();
}

bool TForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LocaleChange:
        reloadRegionalSettings();
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // The frame of a window manager is known only after the window is shown.
        applyOuterSize();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm::watchComponent(QObject *component)
{
    if (component->isWidgetType())
        component->installEventFilter(this);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_clientArea) {
        if (event->type() == QEvent::ChildAdded)
            watchComponent(static_cast<QChildEvent *>(event)->child());
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
            updateScrollRange();
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        updateScrollRange();
        break;
    default:
        break;
    }
    return false;
}

void TForm::updateScrollRange()
{
    if (m_updatingRange)
        return;
    m_updatingRange = true;
    int right = 0;
    int bottom = 0;
    for (QObject *child : m_clientArea->children()) {
        auto *component = qobject_cast<QWidget *>(child);
        if (!component || component->isHidden())
            continue;
        right = std::max(right, component->x() + component->width());
        bottom = std::max(bottom, component->y() + component->height());
    }
    // The client area is exactly as large as its visible components reach, so the scroll
    // area shows a bar exactly while they reach beyond its viewport.
    m_clientArea->resize(std::max(right, 1), std::max(bottom, 1));
    m_updatingRange = false;
}
