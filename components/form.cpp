#include "form.h"

#include "paint_box.h"
#include "regional_settings.h"

#include <QChildEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QWindow>

namespace {

/// A scroll bar of the window's automatic scrolling that keeps the picture of its last
/// paint and shows it again while nothing that picture depends on has changed. During a
/// run the bars come and go with nearly every tick while the scenery sticks out of the
/// window; drawn afresh each time, a tall bar costs more than all the rest of the tick,
/// because the painting engine hands each of its tall fills to worker threads in pieces.
/// A bar under the mouse, or while a mouse button is down, paints as usual: its hovered
/// or pressed parts look different.
class ScrollBar : public QScrollBar {
public:
    explicit ScrollBar(Qt::Orientation orientation) : QScrollBar(orientation) { }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton
            || devicePixelRatio() != 1.0) {
            QScrollBar::paintEvent(event);
            return;
        }
        // What QScrollBar::paintEvent draws for a bar with no hovered or pressed part.
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        const Look look { size(), style(), palette().cacheKey(), option.state, option.direction,
            option.minimum, option.maximum, option.sliderPosition, option.sliderValue,
            option.singleStep, option.pageStep, option.upsideDown };
        if (m_picture.isNull() || !(look == m_look)) {
            m_look = look;
            m_picture = QImage(size(), QImage::Format_RGB32);
            m_picture.fill(palette().color(backgroundRole()));
            QPainter picture(&m_picture);
            // As a painter on the widget itself starts.
            picture.setPen(QPen(palette().brush(foregroundRole()), 1));
            picture.setBackground(palette().brush(backgroundRole()));
            picture.setFont(font());
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &picture, this);
        }
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

private:
    // Everything the picture depends on.
    struct Look {
        QSize size;
        const QStyle *style = nullptr;
        qint64 palette = 0;
        QStyle::State state;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int value = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;

        bool operator==(const Look &) const = default;
    };

    QImage m_picture;
    Look m_look;
};

} // namespace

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
    m_scrollArea->setHorizontalScrollBar(new ScrollBar(Qt::Horizontal));
    m_scrollArea->setVerticalScrollBar(new ScrollBar(Qt::Vertical));
    m_scrollArea->setWidget(m_clientArea);
    m_scrollArea->viewport()->setBackgroundRole(QPalette::Window);
    m_scrollArea->viewport()->setAutoFillBackground(true);
    m_clientArea->setAutoFillBackground(true);
    // The components stand at fixed places on the client area, so when it grows or shrinks
    // only the part that comes into view needs painting, not all of the window.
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
