#pragma once

#include <QObject>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;
class QWidget;

namespace qt {

class TForm;

/// Projector zoom of a form: its whole client area shown at 100, 125, 150, 200, 250 or
/// 300 %. The components keep their logical geometry, the program's own quantities stay in
/// logical pixels (the form's `outerWidth()` is that of the window as it would be at
/// 100 %); only the showing is scaled. Texts and the controls' outlines are drawn at the
/// zoomed size; the paint boxes' and pictures' pixels become blocks (nearest neighbour,
/// never smoothed).
///
/// At 100 % the client area sits in the form's own scroll area exactly as without a zoom.
/// Any other zoom shows it in a scaled view with automatic scroll bars of its own, in the
/// window's font and colours; a control that gets the focus by Tab comes into view there,
/// as in the scroll area. A new zoom starts the view at the top left corner. The window's
/// size follows the zoom (`TForm::setZoomPercent()`).
///
/// Ctrl with the mouse wheel anywhere in the form zooms in or out by one step.
/// GUI thread only; a child of the form.
class TZoom : public QObject {
    Q_OBJECT

public:
    explicit TZoom(TForm &form);

    int percent() const { return m_percent; }
    /// Shows the form at `percent`, one of the face's `TZoom::steps`; other values are
    /// ignored.
    void setPercent(int percent);
    void zoomIn();
    void zoomOut();
    void reset() { setPercent(100); }

    /// The scaled view while the zoom is not 100 %, else null.
    QGraphicsView *view() const;

signals:
    /// The zoom changed to `percent`; the window shows it already.
    void percentChanged(int percent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showScaled(double factor);
    void showUnscaled();
    void bringIntoViewUnscaled();
    void bringIntoView(QWidget *component);
    QWidget *focusInClientArea() const;

    TForm &m_form;
    int m_percent = 100;
    QGraphicsView *m_view = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsProxyWidget *m_proxy = nullptr;
};

} // namespace qt
