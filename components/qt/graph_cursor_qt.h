#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAccessibleInterface;
class QMouseEvent;

namespace qt {

class TPaintBox;
class GraphCursorOverlay;

/// Reading values off graphs: a thin vertical cursor across a column of paint boxes and a
/// small box of texts beside it, drawn above the paint boxes and never into them, so that
/// what they show stays as it is and nothing of the cursor remains once it is hidden.
///
/// Sample k (1 … count) stands on column k of every paint box. The cursor follows the mouse
/// over any of them, on the column under the pointer however the paint boxes are scaled; a
/// left click pins it there and gives that paint box the keyboard (by click only: Tab
/// passes it by as before). While pinned, Left and Right move it by one sample, Home and
/// End jump to the first and the last; Escape unpins it and hands the keyboard back to the
/// control that had it, and Tab (Shift+Tab) unpins it and goes on from that control as if
/// the click had never taken the keyboard. Moving the mouse off the paint boxes hides an
/// unpinned cursor. The pin stays while the paint boxes move between parents (a zoom step).
///
/// A screen reader reads the cursor as static text "Werte am Cursor" whose text and
/// description are the lines of the box; each move of a pinned cursor is announced.
///
/// Everything is asked for when needed: whether the cursor may show at all (`readable`),
/// how many samples there are (`count`) and the texts for sample k (`texts`). Until the
/// cursor first shows, it exists only as an event filter on the paint boxes: no widget,
/// no pixel.
///
/// GUI thread only; must not outlive the paint boxes.
class TGraphCursor : public QObject {
    Q_OBJECT

public:
    struct Source {
        std::function<bool()> readable;
        std::function<int()> count;
        std::function<QStringList(int)> texts;
        /// The line's colour, one the graphs never draw in.
        QColor colour;
        /// How far beyond the paint boxes' right edges samples may stand.
        int columnsBeyond = 0;
    };

    /// A cursor over `graphs`, which must share one parent widget; the drawing surface
    /// becomes a child of that widget when the cursor first shows.
    TGraphCursor(const QList<TPaintBox *> &graphs, Source source, QObject *parent);

    /// Whether the cursor shows now.
    bool isShown() const;
    /// Whether it is pinned by a click.
    bool isPinned() const { return m_pinned; }
    /// The sample it stands on (1 … count) while shown.
    int sample() const { return m_sample; }
    /// The texts of the box while shown.
    QStringList texts() const { return m_texts; }
    /// The widget the cursor is drawn on, once it has been shown; null before.
    QWidget *overlay() const;
    /// The value box in the coordinates of the paint boxes' parent, in its logical pixels,
    /// while shown.
    QRect boxGeometry() const;

    /// Hides the cursor and unpins it; a paint box that has the keyboard hands it back.
    void dismiss();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QAccessibleInterface *accessibleOf(const QString &className, QObject *object);

    TPaintBox *graphOf(QObject *object) const;
    int sampleUnder(const QMouseEvent *event) const;
    void showAt(TPaintBox *graph, int sample);
    void hide();
    TPaintBox *focusedGraph() const;
    bool handleKey(TPaintBox *graph, QKeyEvent *event);
    bool tabOn(QKeyEvent *event);
    /// Tells a screen reader the box's new texts, if they differ from `before`.
    void announce(const QStringList &before);

    QList<TPaintBox *> m_graphs;
    Source m_source;
    // The box's font, every attribute its own: the paint boxes' parent may change its font
    // when it moves into a zoomed view, and the box must keep its size in logical pixels.
    QFont m_font;
    GraphCursorOverlay *m_overlay = nullptr;
    bool m_pinned = false;
    int m_sample = 0;
    QStringList m_texts;
    // The control that had the keyboard before a click pinned the cursor.
    QPointer<QWidget> m_returnFocus;
};

} // namespace qt
