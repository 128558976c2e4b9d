#include "form_qt.h"
#include "label.h"

#include "accessibility_qt.h"
#include "paint_box_qt.h"
#include "regional_settings.h"
#include "zoom.h"
#include "zoom_qt.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QWindow>

#include "form.h"
#include "native_qt.h"
#include <QIcon>
#include <algorithm>
#include <cstring>

namespace qt {

namespace {

// Back from maximised or full screen: how long the window must stand still before the
// return counts as done, and how often it is put back where it belongs at most.
constexpr int returnSettleMs = 150;
constexpr int maxReturnCorrections = 6;

/// A scroll bar of the window's automatic scrolling that keeps the picture of its last
/// paint and shows it again while nothing that picture depends on has changed. During a
/// run the bars come and go with nearly every tick while the scenery sticks out of the
/// window, and the horizontal bar's range changes with every tick a tree moves further out.
/// A bar under the mouse, or while a mouse button is down, paints as usual: its hovered
/// or pressed parts look different.
///
/// The picture is drawn in bands across the bar. Drawn in one piece, a bar cost more than
/// all the rest of a tick (1.2 ms for a 792-pixel horizontal bar): the painting engine
/// hands every fill or line that covers more than about 90 scan lines or, for a horizontal
/// bar, columns to its worker threads in pieces and waits for them. A band is too small
/// for that, so it is drawn on the GUI thread alone. When only the range or the position
/// changed, only the bands where an end of the slider moved are drawn again: a new range
/// changes nothing of the arrows and the groove elsewhere.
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
        const Frame frame { size(), style(), palette().cacheKey(), option.state, option.direction,
            option.upsideDown };
        const Range range { option.minimum, option.maximum, option.sliderPosition,
            option.sliderValue, option.singleStep, option.pageStep };
        const QRect slider = style()->subControlRect(
            QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        if (m_picture.isNull() || !(frame == m_frame)) {
            m_picture = QImage(size(), QImage::Format_RGB32);
            drawBands(option, 0, length() - 1);
        } else if (!(range == m_range)) {
            redrawSliderEnds(option, m_slider, slider);
        }
        m_frame = frame;
        m_range = range;
        m_slider = slider;
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

private:
    // Wide enough to keep the number of bands small, narrow enough that no fill is split
    // over threads (a band of 48 columns already was).
    static constexpr int bandSize = 32;
    // How far the edge of a slider may reach beyond its rectangle (smoothed outlines).
    static constexpr int edgeReach = 2;

    bool horizontal() const { return orientation() == Qt::Horizontal; }
    int length() const { return horizontal() ? width() : height(); }

    void redrawSliderEnds(const QStyleOptionSlider &option, const QRect &before, const QRect &after)
    {
        if (before.isEmpty() || after.isEmpty() || before == after) {
            // No slider to follow, or a change that leaves it where it was: all afresh.
            drawBands(option, 0, length() - 1);
            return;
        }
        const auto redrawBetween = [&](int a, int b) {
            if (a != b)
                drawBands(option, std::min(a, b) - edgeReach, std::max(a, b) + edgeReach);
        };
        if (horizontal()) {
            redrawBetween(before.left(), after.left());
            redrawBetween(before.right(), after.right());
        } else {
            redrawBetween(before.top(), after.top());
            redrawBetween(before.bottom(), after.bottom());
        }
    }

    /// Draws the bands that hold the pixels first…last along the bar into the picture.
    void drawBands(const QStyleOptionSlider &option, int first, int last)
    {
        first = std::max(first, 0);
        last = std::min(last, length() - 1);
        const QSize bandExtent
            = horizontal() ? QSize(bandSize, height()) : QSize(width(), bandSize);
        if (m_band.size() != bandExtent)
            m_band = QImage(bandExtent, QImage::Format_RGB32);
        for (int start = first / bandSize * bandSize; start <= last; start += bandSize) {
            m_band.fill(palette().color(backgroundRole()));
            {
                QPainter painter(&m_band);
                // As a painter on the widget itself starts.
                painter.setPen(QPen(palette().brush(foregroundRole()), 1));
                painter.setBackground(palette().brush(backgroundRole()));
                painter.setFont(font());
                painter.translate(horizontal() ? -start : 0, horizontal() ? 0 : -start);
                style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
            }
            // Copied row by row: a painter would again hand a tall copy to the threads.
            const int columns = horizontal() ? std::min(bandSize, length() - start) : width();
            const int rows = horizontal() ? height() : std::min(bandSize, length() - start);
            for (int row = 0; row < rows; ++row) {
                uchar *to = horizontal() ? m_picture.scanLine(row) + 4 * start
                                         : m_picture.scanLine(start + row);
                std::memcpy(to, m_band.constScanLine(row), 4 * static_cast<std::size_t>(columns));
            }
        }
    }

    // What the whole picture depends on.
    struct Frame {
        QSize size;
        const QStyle *style = nullptr;
        qint64 palette = 0;
        QStyle::State state;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool upsideDown = false;

        bool operator==(const Frame &) const = default;
    };
    // What moves the slider.
    struct Range {
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int value = 0;
        int singleStep = 0;
        int pageStep = 0;

        bool operator==(const Range &) const = default;
    };

    QImage m_picture;
    QImage m_band;
    Frame m_frame;
    Range m_range;
    QRect m_slider;
};

} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent), m_scrollArea(new QScrollArea(this)), m_clientArea(new QWidget)
{
    installComponentAccessibility();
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
    m_returnSettled = new QTimer(this);
    m_returnSettled->setSingleShot(true);
    m_returnSettled->setInterval(returnSettleMs);
    connect(m_returnSettled, &QTimer::timeout, this, &TForm::finishReturnToNormal);
    // The regional settings as they stand when the program starts.
    ::reloadRegionalSettings();
}

void TForm::setOuterBounds(int left, int top, int width, int height)
{
    m_outerSize = QSize(width, height);
    m_appliedFrame = QMargins();
    m_outerSizeApplies = true;
    move(left, top); // a window's position is that of its frame
    fitToScreen();
    m_appliedClientSize = m_outerSize;
    m_logicalOuterSize = m_outerSize;
    m_normalPlace = pos();
    resize(m_outerSize);
    applyOuterSize();
}

void TForm::fitToScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (available.isEmpty()
        || (m_outerSize.width() <= available.width() && m_outerSize.height() <= available.height()))
        return;
    // On a small screen (or a large scale factor) the window fills the available area, its
    // frame on the screen, and the automatic scroll bars lead to the components beyond.
    m_outerSize = m_outerSize.boundedTo(available.size());
    move(available.topLeft());
}

void TForm::toggleFullScreen()
{
    if (isFullScreen()) {
        setWindowState(m_stateBeforeFullScreen);
        return;
    }
    m_stateBeforeFullScreen = windowState() & ~Qt::WindowMinimized;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
}

namespace {

bool maximisedOrFullScreen(Qt::WindowStates states)
{
    return states & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

/// The smallest whole number of device pixels that covers `logical` pixels at `percent`.
int toDevice(int logical, int percent)
{
    return (logical * percent + 99) / 100;
}

/// The largest whole number of logical pixels that `device` pixels cover at `percent`.
int toLogical(int device, int percent)
{
    return device * 100 / percent;
}

} // namespace

int TForm::outerWidth() const
{
    if (maximisedOrFullScreen(windowState()) || (m_zoomPercent == 100 && !m_returningToNormal))
        return frameGeometry().width();
    return m_logicalOuterSize.width();
}

void TForm::setZoomPercent(int percent)
{
    if (percent == m_zoomPercent || percent < 100)
        return;
    // The logical size as it stands at the zoom being left.
    noteNormalGeometry();
    m_zoomPercent = percent;
    applyZoomedGeometry();
}

QSize TForm::zoomedOuterSize(int percent) const
{
    QSize size(toDevice(m_logicalOuterSize.width(), percent),
        toDevice(m_logicalOuterSize.height(), percent));
    // At 100 % the window is its logical size, wherever the user put it.
    if (percent == 100)
        return size;
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    return size;
}

QPoint TForm::zoomedPlace(const QSize &outerSize) const
{
    if (m_zoomPercent == 100)
        return m_normalPlace;
    const QScreen *screen = this->screen();
    if (!screen)
        return m_normalPlace;
    // Kept on the screen: moved back left or up where it would reach beyond.
    const QRect available = screen->availableGeometry();
    return QPoint(std::max(available.left(),
                      std::min(m_normalPlace.x(), available.right() + 1 - outerSize.width())),
        std::max(available.top(),
            std::min(m_normalPlace.y(), available.bottom() + 1 - outerSize.height())));
}

bool TForm::givenByZoom(const QRect &frame) const
{
    // Under a window manager, the sizes of earlier steps may still arrive after a later
    // step was asked for: none of them is the user's.
    return std::any_of(std::begin(::TZoom::steps), std::end(::TZoom::steps),
        [&](int percent) { return zoomedOuterSize(percent) == frame.size(); });
}

void TForm::noteNormalGeometry()
{
    if (!isVisible() || windowState() != Qt::WindowNoState)
        return;
    if (m_returningToNormal) {
        // The window manager gives back the size it saved, which belongs to the zoom that was
        // in force then. Until the window is where it belongs and has stood still with its
        // normal frame back (a maximised or full-screen one may be thinner or none), the
        // client area is placed by the normal frame, and nothing is taken from the frame now
        // shown.
        // A size that is neither one of the zoom's, nor the one before or during the state
        // left, is the user's: the return is over, and that size counts.
        const QRect client = geometry();
        const bool ours = client == zoomedClientGeometry();
        const bool stale = givenByZoom(client + m_normalFrame) || client == m_clientBeforeState
            || client.size() == m_clientInState;
        if (ours || stale) {
            if (!ours && m_returnCorrections < maxReturnCorrections) {
                ++m_returnCorrections;
                applyZoomedGeometry();
            }
            m_returnSettled->start();
            return;
        }
        m_returningToNormal = false;
        m_returnSettled->stop();
    }
    // The platform's word on the frame: the widget's own copy of it may lag behind for a
    // while after full screen.
    if (windowHandle())
        m_normalFrame = windowHandle()->frameMargins();
    const QRect frame = geometry() + m_normalFrame;
    m_clientBeforeState = geometry();
    if (m_zoomPercent == 100) {
        m_logicalOuterSize = frame.size();
        m_normalPlace = frame.topLeft();
        return;
    }
    if (!givenByZoom(frame))
        m_logicalOuterSize = QSize(
            toLogical(frame.width(), m_zoomPercent), toLogical(frame.height(), m_zoomPercent));
    if (frame.topLeft() != zoomedPlace(frame.size()))
        m_normalPlace = frame.topLeft();
}

void TForm::finishReturnToNormal()
{
    if (!m_returningToNormal)
        return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (windowState() == Qt::WindowNoState && m_returnCorrections < maxReturnCorrections
        && (geometry() != zoomedClientGeometry() || frame != m_normalFrame)) {
        // Still not as it belongs, or the normal frame is not back yet: once more.
        ++m_returnCorrections;
        applyZoomedGeometry();
        m_returnSettled->start();
        return;
    }
    m_returningToNormal = false;
}

QRect TForm::zoomedClientGeometry() const
{
    const QSize outerSize = zoomedOuterSize(m_zoomPercent);
    return QRect(zoomedPlace(outerSize), outerSize) - m_normalFrame;
}

void TForm::applyZoomedGeometry()
{
    if (!isVisible() || windowState() != Qt::WindowNoState)
        return;
    // Placed by its client area: right after full screen the frame may not be back yet.
    const QRect client = zoomedClientGeometry();
    if (geometry() != client)
        setGeometry(client);
}

void TForm::applyOuterSize()
{
    if (!m_outerSizeApplies || m_outerSize.isEmpty() || !windowHandle())
        return;
    // Maximised, full screen, minimised, or resized by the window manager or the user:
    // the window is theirs now, and a late frame must not snap it back.
    if (windowState() != Qt::WindowNoState || size() != m_appliedClientSize) {
        m_outerSizeApplies = false;
        return;
    }
    const QMargins frame = windowHandle()->frameMargins();
    if (frame == m_appliedFrame)
        return;
    m_appliedFrame = frame;
    m_appliedClientSize = QSize(m_outerSize.width() - frame.left() - frame.right(),
        m_outerSize.height() - frame.top() - frame.bottom());
    resize(m_appliedClientSize);
}

void TForm::repaintAll()
{
    for (TPaintBox *paintBox : m_clientArea->findChildren<TPaintBox *>())
        paintBox->erase();
    update();
}

void TForm::holdScrollRange(bool hold)
{
    m_rangeHeld = hold;
    if (!hold && m_rangeOutdated)
        updateScrollRange();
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
        ::reloadRegionalSettings();
        break;
    case QEvent::WindowStateChange:
        if (maximisedOrFullScreen(static_cast<QWindowStateChangeEvent *>(event)->oldState())
            && windowState() == Qt::WindowNoState) {
            m_returningToNormal = true;
            m_returnCorrections = 0;
        }
        [[fallthrough]];
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        if (maximisedOrFullScreen(windowState()))
            m_clientInState = size();
        // The frame of a window manager is known only after the window is shown.
        applyOuterSize();
        noteNormalGeometry();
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
    case QEvent::FocusIn:
        followFocus(static_cast<QWidget *>(watched), event);
        break;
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

void TForm::followFocus(QWidget *component, const QEvent *event)
{
    // A control reached by Tab comes into view; one the user clicked is in view already,
    // and the view must not jump under the mouse. When the window is activated again the
    // view stays where the user left it, except the first time, when the window opens.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    bool follow = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
    if (reason == Qt::ActiveWindowFocusReason) {
        follow = !m_firstFocusFollowed;
        m_firstFocusFollowed = true;
    }
    if (!follow)
        return;
    if (m_scrollArea->widget() == m_clientArea && m_scrollArea->isVisible())
        m_scrollArea->ensureWidgetVisible(component);
    emit componentFocused(component);
}

void TForm::updateScrollRange()
{
    if (m_updatingRange)
        return;
    // The range depends on where the components stand, not on how they got there: while
    // the range is held it is brought up to date once, at the end. Each new range costs the
    // scroll area a resize and a queued layout pass; a tick that moves six trees and swaps
    // the car's picture one component at a time paid for that a dozen times.
    if (m_rangeHeld) {
        m_rangeOutdated = true;
        return;
    }
    m_rangeOutdated = false;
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
    const QSize size(std::max(right, 1), std::max(bottom, 1));
    if (size != m_clientArea->size()) {
        m_clientArea->resize(size);
        settleScrollArea();
    }
    m_updatingRange = false;
}

void TForm::settleScrollArea()
{
    // A new range makes the scroll area show or hide its bars in a queued call; that
    // resizes its viewport, which changes the range again and queues another call, and a
    // bar that came or went has the area lay itself out once more in a posted event. Left
    // to the event loop, the later ones of these arrive after the window was repainted and
    // each raises the bars again, which repaints the window a second time (in a run at
    // a = 3 m/s², one tick in five). Handled here until none is left, the bars come and go
    // within the tick and everything is repainted once.
    class Counter : public QObject {
    public:
        int handled = 0;

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MetaCall || event->type() == QEvent::LayoutRequest)
                ++handled;
            return false;
        }
    } counter;
    // The bars sit in containers of their own, whose layouts post their requests too.
    QWidget *const watched[] = { m_scrollArea, m_scrollArea->horizontalScrollBar()->parentWidget(),
        m_scrollArea->verticalScrollBar()->parentWidget() };
    for (QWidget *widget : watched)
        widget->installEventFilter(&counter);
    // Two or three rounds suffice; the bound only guards against a layout that never settles.
    for (int round = 0; round < 8; ++round) {
        const int before = counter.handled;
        QCoreApplication::sendPostedEvents(m_scrollArea, QEvent::MetaCall);
        for (QWidget *widget : watched)
            QCoreApplication::sendPostedEvents(widget, QEvent::LayoutRequest);
        if (counter.handled == before)
            break;
    }
    for (QWidget *widget : watched)
        widget->removeEventFilter(&counter);
    // A bar that was shown asks for its repaint in a posted event of its own, which would
    // now come after the window's repaint: it joins that repaint instead.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

} // namespace qt

// The face's form over the window above.

TForm::TForm() : TControl(qt::nativeOf(new qt::TForm))
{
    addFullScreenKey();
}

TForm::~TForm()
{
    // The program's handlers are gone by now (the derived window is destroyed first): a
    // widget that reports something while it goes down (a slider let go of as it is
    // hidden) must not reach them.
    for (const std::unique_ptr<TComponent> &component : m_components) {
        QObject *object = qt::native<QObject>(*component);
        QObject::disconnect(object, nullptr, object, nullptr);
    }
    // The window goes first, with every widget on it; the components' faces after it.
    delete qt::native<qt::TForm>(*this);
}

void TForm::adopt(TComponent *component)
{
    m_components.emplace_back(component);
}

std::string TForm::caption() const
{
    return qt::utf8(qt::native<qt::TForm>(*this)->caption());
}

void TForm::setCaption(std::string_view caption)
{
    qt::native<qt::TForm>(*this)->setCaption(qt::text(caption));
}

void TForm::setIcon(std::string_view pictureName)
{
    qt::native(*this)->setWindowIcon(
        QIcon(QStringLiteral(":/pictures/%1.png").arg(qt::text(pictureName))));
}

void TForm::setTextColour(Colour colour)
{
    QWidget *window = qt::native(*this);
    QPalette palette = window->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    window->setPalette(palette);
}

void TForm::setOuterBounds(int left, int top, int width, int height)
{
    qt::native<qt::TForm>(*this)->setOuterBounds(left, top, width, height);
}

int TForm::outerWidth() const
{
    return qt::native<qt::TForm>(*this)->outerWidth();
}

void TForm::toggleFullScreen()
{
    qt::native<qt::TForm>(*this)->toggleFullScreen();
}

void TForm::repaintAll()
{
    qt::native<qt::TForm>(*this)->repaintAll();
}

void TForm::holdScrollRange(bool hold)
{
    qt::native<qt::TForm>(*this)->holdScrollRange(hold);
}

bool TForm::horizontalScrollBarShown() const
{
    return qt::native<qt::TForm>(*this)->horizontalScrollBarShown();
}

bool TForm::verticalScrollBarShown() const
{
    return qt::native<qt::TForm>(*this)->verticalScrollBarShown();
}

void TForm::setStatusBar(std::initializer_list<TLabel *> labels)
{
    QList<QWidget *> widgets;
    for (TLabel *label : labels)
        widgets << qt::native(*label);
    qt::setStatusBar(qt::native<qt::TForm>(*this)->clientArea(), widgets);
}

void TForm::setTabOrder(std::initializer_list<TControl *> controls)
{
    const TControl *previous = nullptr;
    for (const TControl *control : controls) {
        if (previous)
            QWidget::setTabOrder(qt::native(*previous), qt::native(*control));
        previous = control;
    }
}

TControl *TForm::focusedControl() const
{
    const QWidget *focus = qt::native(*this)->focusWidget();
    for (const std::unique_ptr<TComponent> &component : m_components) {
        if (qt::native<QObject>(*component) == focus)
            return dynamic_cast<TControl *>(component.get());
    }
    return nullptr;
}

void TForm::addShortcut(KeyCombination keys, std::function<void()> action)
{
    QWidget *window = qt::native(*this);
    auto *shortcut = new QShortcut(qt::keySequence(keys), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
}

void TForm::setShortcutEnabled(KeyCombination keys, bool enabled)
{
    const QKeySequence sequence = qt::keySequence(keys);
    for (QShortcut *shortcut : qt::native(*this)->findChildren<QShortcut *>()) {
        if (shortcut->key() == sequence)
            shortcut->setEnabled(enabled);
    }
}

void TForm::announce(std::string_view text)
{
    qt::announce(qt::native(*this), qt::text(text));
}

void TForm::activate()
{
    qt::native(*this)->activateWindow();
}

void TForm::close()
{
    qt::native(*this)->close();
}
