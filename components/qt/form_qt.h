#pragma once

#include <QMargins>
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
/// - F11 toggles full screen; leaving it brings back the state from before.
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
    /// The current outer width, frame included, following any resizing by the user, in
    /// logical pixels: divided by the zoom.
    int outerWidth() const;

    /// The projector zoom in percent (`TZoom`); 100 unless zoomed.
    int zoomPercent() const { return m_zoomPercent; }
    void setZoomPercent(int percent) { m_zoomPercent = percent; }

    /// Full screen on, or off again to the state from before (F11).
    void toggleFullScreen();

    /// The surface the components live on.
    QWidget *clientArea() const { return m_clientArea; }

    /// Repaints the whole window at once, which erases what was drawn on its paint boxes.
    void repaintAll();

    /// Holds the scroll range while many components move, show or hide at once: it follows
    /// them once, when the last `enableAlign()` matches the first `disableAlign()`, to where
    /// it would have followed them one by one. Calls nest.
    void disableAlign();
    void enableAlign();

    /// Whether the automatic scroll bars are showing now (only while the window is shown).
    bool horizontalScrollBarShown() const;
    bool verticalScrollBarShown() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchComponent(QObject *component);
    void updateScrollRange();
    void settleScrollArea();
    void fitToScreen();
    void applyOuterSize();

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
    bool m_updatingRange = false;
    int m_alignDisabled = 0;
    bool m_rangeOutdated = false;
};

} // namespace qt
