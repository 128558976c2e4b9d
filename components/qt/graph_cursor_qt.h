#pragma once

#include "graph_cursor.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAccessibleInterface;
class QKeyEvent;
class QMouseEvent;

namespace qt {

class TPaintBox;
class GraphCursorOverlay;

/// The graph cursor's port on the desktop (its behaviour is the face's `::TGraphCursor`):
/// an event filter on the paint boxes that passes the pointer and the keys on, and a widget
/// over them that draws the line and the box, so the paint boxes show through.
///
/// The pointer's column is the one the pixel under it shows, however the paint boxes are
/// scaled. The click that pins the cursor gives the paint box the keyboard (by click only:
/// Tab passes it by as before); Tab (Shift+Tab) on a pinned cursor unpins it and goes on
/// from the control that had the keyboard, as if the click had never taken it. The pin stays
/// while the paint boxes move between parents (a zoom step), and while another window of
/// the program (the help) is in front.
///
/// A screen reader reads the cursor as static text "Werte am Cursor" whose text and
/// description are the lines of the box; each move of a pinned cursor is announced.
///
/// Until the cursor first shows, it exists only as an event filter on the paint boxes: no
/// widget, no pixel. GUI thread only; must not outlive the paint boxes.
class TGraphCursor : public QObject, public GraphCursorPort {
    Q_OBJECT

public:
    /// A cursor over `graphs`, which must share one parent widget; the drawing surface
    /// becomes a child of that widget when the cursor first shows.
    TGraphCursor(const QList<TPaintBox *> &graphs, const QColor &colour, QObject *parent);

    bool isShown() const;
    bool isPinned() const;
    int sample() const;
    QStringList texts() const;
    /// The widget the cursor is drawn on, once it has been shown; null before.
    QWidget *overlay() const;
    /// The value box in the coordinates of the paint boxes' parent, in its logical pixels,
    /// while shown.
    QRect boxGeometry() const;
    void dismiss();

    Size measure(const std::vector<std::string> &texts) override;
    void show(const Drawing &drawing) override;
    void hide() override;
    void takeKeyboard(std::size_t graph) override;
    void giveKeyboardBack() override;
    void forgetKeyboard() override;
    void announce(const std::vector<std::string> &before) override;

    ::TGraphCursor *m_face = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QAccessibleInterface *accessibleOf(const QString &className, QObject *object);

    int graphIndex(const QObject *object) const;
    /// The column of `graph` that the device pixel under the pointer shows.
    int columnUnder(const TPaintBox *graph, const QMouseEvent *event) const;
    /// The zoom the paint boxes are shown at.
    int zoomPercent() const;
    TPaintBox *focusedGraph() const;

    QList<TPaintBox *> m_graphs;
    QColor m_colour;
    // The box's font, every attribute its own: the paint boxes' parent may change its font
    // when it moves into a zoomed view, and the box must keep its size in logical pixels.
    QFont m_font;
    GraphCursorOverlay *m_overlay = nullptr;
    // The control that had the keyboard before a click pinned the cursor.
    QPointer<QWidget> m_returnFocus;
    // The pinning click gave a graph the keyboard (see announce).
    bool m_clickTookFocus = false;
};

} // namespace qt
