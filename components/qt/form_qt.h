#pragma once

#include <QMargins>
#include <QTimer>
#include <QWidget>

class QScrollArea;

namespace qt {

/// The main window of the component layer: a top-level window whose components sit on
/// a client area that scrolls automatically.
///
/// - Its size is given as the outer size, frame included, and set once, when the window
///   first appears. A window manager tells the frame only once the window is shown, so the
///   client area is sized again when the frame arrives, unless the window manager or the
///   user has resized, maximised or otherwise taken over the window by then: from then on
///   the window manager's word holds (maximise, restore, full screen, resizing by the frame).
/// - A screen too small for the outer size gets the window fitted to its available area,
///   so the automatic scroll bars reach every component.
/// - F11 toggles full screen (the face adds the key); leaving it brings back the state from before.
/// - A projector zoom (`setZoomPercent()`) scales only the showing. The window keeps a
///   logical outer size: the outer size of its normal state at 100 %, the size it would
///   have unzoomed. At 100 % it is the outer size itself. At p % the normal window is
///   given the outer size ⌈logical × p / 100⌉, within the screen's available area, and a
///   size the user gives it there becomes the logical size ⌊outer × 100 / p⌋. For every
///   p ≥ 100 the way there and back is exact: ⌊⌈L × p / 100⌉ × 100 / p⌋ = L, so no
///   rounding drifts, and a size cut short by the screen changes nothing logical. Leaving
///   maximised or full screen gives the normal window the size and place that belong to
///   the zoom now in force, whatever zoom it left them at.
/// - A scroll bar shows for a direction exactly while the rightmost right edge (or the
///   lowest bottom edge) of a visible component lies beyond the client area. Hidden
///   components never count. The range follows every move, show, hide and resize.
/// - `repaintAll()` erases everything drawn on the window's paint boxes at once.
/// - A change of the system's regional settings (QEvent::LocaleChange) reloads them.
///
/// Components are children of `clientArea()`. Everything runs on the GUI thread.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    /// Places the window by its outer rectangle, frame included.
    void setOuterBounds(int left, int top, int width, int height);
    /// The outer width, frame included, of the window as it would be at 100 %, following
    /// any resizing by the user: the logical outer width of the normal window (at 100 % its
    /// outer width), or the outer width of the maximised or full-screen window, which a
    /// zoom does not change.
    int outerWidth() const;

    /// The projector zoom in percent (`TZoom`); 100 unless zoomed.
    int zoomPercent() const { return m_zoomPercent; }
    /// Sets the zoom and gives the normal window the outer size belonging to it, kept on
    /// the screen; back at 100 % the window returns to its place from before the zoom.
    /// A maximised or full-screen window keeps its size until it is restored.
    void setZoomPercent(int percent);

    /// Full screen on, or off again to the state from before (F11).
    void toggleFullScreen();

    /// The surface the components live on.
    QWidget *clientArea() const { return m_clientArea; }

    /// Repaints the whole window at once, which erases what was drawn on its paint boxes.
    void repaintAll();

    /// Holds the scroll range while many components move, show or hide at once; let go, it
    /// follows them once, to where it would have followed them one by one.
    void holdScrollRange(bool hold);

    /// Whether the automatic scroll bars are showing now (only while the window is shown).
    bool horizontalScrollBarShown() const;
    bool verticalScrollBarShown() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    /// A component got the keyboard focus by a key (Tab), by the program, or when the
    /// window first became active: not by a click. The window's own scroll area has
    /// already brought it into view.
    void componentFocused(QWidget *component);

private:
    void watchComponent(QObject *component);
    void followFocus(QWidget *component, const QEvent *event);
    QSize zoomedOuterSize(int percent) const;
    QPoint zoomedPlace(const QSize &outerSize) const;
    QRect zoomedClientGeometry() const;
    bool givenByZoom(const QRect &frame) const;
    void noteNormalGeometry();
    void applyZoomedGeometry();
    void updateScrollRange();
    void settleScrollArea();
    void fitToScreen();
    void applyOuterSize();
    void finishReturnToNormal();

    QScrollArea *m_scrollArea;
    QWidget *m_clientArea;
    QSize m_outerSize;
    QMargins m_appliedFrame;
    // The client size the outer size was last applied as; once the window has another
    // size or state, someone else has taken it over and the outer size is left alone.
    QSize m_appliedClientSize;
    bool m_outerSizeApplies = false;
    Qt::WindowStates m_stateBeforeFullScreen;
    int m_zoomPercent = 100;
    // The outer size and place of the normal window at 100 % (see the class comment).
    QSize m_logicalOuterSize;
    QPoint m_normalPlace;
    // The frame of the normal window (a maximised or full-screen one may have another).
    QMargins m_normalFrame;
    // Back from maximised or full screen: the size for the zoom now in force is still to come.
    // A window manager may send its own saved size, and sizes asked for earlier, in any
    // order and over some time: the return ends only once the window has stood still for
    // a while, corrected a few times at most should the window manager insist on its own.
    bool m_returningToNormal = false;
    int m_returnCorrections = 0;
    QTimer *m_returnSettled;
    // The normal window's client area as it last stood, and its size while maximised or
    // full screen: what a window manager may still send during the return.
    QRect m_clientBeforeState;
    QSize m_clientInState;
    bool m_firstFocusFollowed = false;
    bool m_updatingRange = false;
    bool m_rangeHeld = false;
    bool m_rangeOutdated = false;
};

} // namespace qt
