/*
 * Drives the Qt components as real widgets: places, moves, hides and draws on them in windows,
 * then compares geometry, scroll bar state and grabbed pixels with what is expected. Most form
 * cases share a fixture that shows one 400 × 300 window, while a second fixture repeats its
 * comparison for two Qt styles. The image, label and button cases need just a bare parent widget.
 * All of them rely on a QApplication that already exists, and the style is shared through it, so a
 * case that changes the style has to put one back. Checks mostly follow a turn of the event loop,
 * except where the point is what holds without one.
 */
#include "button_qt.h"
#include "form_qt.h"
#include "image_qt.h"
#include "label_qt.h"
#include "paint_box_qt.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A shown form of outer size 400 × 300 with a few components on it.
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setOuterBounds(0, 0, 400, 300);
        // The components get the client area as their Qt parent, which deletes them with the form,
        // so the fixture holds plain pointers and frees nothing.
        tree = new qt::TImage(form.clientArea(), QImage(4, 2, QImage::Format_RGB32));
        tree->setGeometry(10, 10, 50, 50);
        hiddenTree = new qt::TImage(form.clientArea(), QImage(4, 2, QImage::Format_RGB32));
        hiddenTree->setGeometry(10, 10, 50, 50);
        // Hidden explicitly before the form is shown: showing a Qt parent also shows its children,
        // except those that were hidden on purpose.
        hiddenTree->hide();
        area = new qt::TPaintBox(form.clientArea(), 100, 50);
        area->move(20, 100);
        form.show();
        // A failed ASSERT in SetUp() keeps the test body from running, so no case measures a
        // window that never came up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void settle() { QApplication::processEvents(); }
    // grab() has the widget render itself into a pixmap, so the picture is what its paint code
    // yields at this moment, whether or not the window has been repainted.
    QImage screen(QWidget *widget) { return widget->grab().toImage(); }

    qt::TForm form;
    qt::TImage *tree = nullptr;
    qt::TImage *hiddenTree = nullptr;
    qt::TPaintBox *area = nullptr;
};

TEST_F(FormFixture, OuterSizeIsTheWholeWindow)
{
    EXPECT_EQ(form.outerWidth(), 400);
    EXPECT_EQ(form.frameGeometry().height(), 300);
    // The client area was sized to fit the frame in, whatever the platform's frame is.
    const int frameWidth = form.outerWidth() - form.width();
    // resize() sets the size without the frame, so the frame measured above has to be added back:
    // with 2 pixels of frame in all, 250 becomes 252 outside.
    form.resize(250, 300);
    EXPECT_EQ(form.outerWidth(), 250 + frameWidth) << "follows resizing by the user";
}

TEST_F(FormFixture, ScrollBarsShowExactlyWhileAVisibleComponentSticksOut)
{
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown());
    EXPECT_FALSE(form.verticalScrollBarShown());

    // Measured while neither bar is shown, since a bar takes its own breadth off the visible part.
    const int clientWidth = form.clientArea()->parentWidget()->width();
    tree->move(clientWidth - tree->width(), 10); // right edge exactly at the client edge
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown());
    // The first position that needs a bar: with a client width of 390 the tree, 50 wide, stands at
    // 341 and ends at 391.
    tree->move(clientWidth - tree->width() + 1, 10);
    settle();
    EXPECT_TRUE(form.horizontalScrollBarShown());
    tree->move(10, 10);
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown());

    // Hidden components never count, wherever they stand.
    hiddenTree->move(1000, 1000);
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown());
    EXPECT_FALSE(form.verticalScrollBarShown());
    // Showing it is enough, without another move: it already stands at 1000, 1000, outside in both
    // directions.
    hiddenTree->show();
    settle();
    EXPECT_TRUE(form.horizontalScrollBarShown());
    EXPECT_TRUE(form.verticalScrollBarShown());
    hiddenTree->hide();
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown());

    // A component below the bottom brings up the vertical bar alone.
    area->move(20, 290);
    // The box now ends at 120 across and 340 down, past the bottom of a 300 high window but far
    // from its right edge, even with the vertical bar taking some of the width.
    settle();
    EXPECT_TRUE(form.verticalScrollBarShown());
    EXPECT_FALSE(form.horizontalScrollBarShown());
}

TEST_F(FormFixture, AHeldRangeFollowsOnceLetGo)
{
    settle();
    const int clientWidth = form.clientArea()->parentWidget()->width();

    // From here until the release the bars must ignore where the components go, even a tree moved
    // right out of view. Each hold in this test is matched by a release.
    form.holdScrollRange(true);
    tree->move(clientWidth, 10);
    area->move(20, 290);
    tree->move(clientWidth - tree->width() + 1, 10);
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown()) << "held";
    EXPECT_FALSE(form.verticalScrollBarShown());

    // The tree's last position is one pixel over the right edge and the box reaches down to 340,
    // so both bars are due. The position the tree passed through on the way no longer counts.
    form.holdScrollRange(false);
    settle();
    EXPECT_TRUE(form.horizontalScrollBarShown()) << "follows where the components ended up";
    EXPECT_TRUE(form.verticalScrollBarShown());

    // A batch that ends where it began changes nothing.
    form.holdScrollRange(true);
    // clientWidth dates from before the bars came up, so the second move returns the tree to
    // exactly the spot it held when the batch began.
    tree->move(10, 10);
    tree->move(clientWidth - tree->width() + 1, 10);
    form.holdScrollRange(false);
    settle();
    EXPECT_TRUE(form.horizontalScrollBarShown());
    tree->move(10, 10);
    area->move(20, 100);
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown()) << "follows every move again";
    EXPECT_FALSE(form.verticalScrollBarShown());
}

TEST_F(FormFixture, ScrollBarsHaveSettledWhenAMoveReturns)
{
    // The bars come and go, and the viewport takes its new size, before the move returns,
    // not in posted events after it: what the event loop does afterwards changes nothing.
    settle();
    // Both sizes are taken before any step, with no bar shown, so the positions in the table are
    // relative to the full client area.
    const int clientWidth = form.clientArea()->parentWidget()->width();
    const int clientHeight = form.clientArea()->parentWidget()->height();
    // The steps build on one another: each moves one component and leaves the other where an
    // earlier step put it. The flags describe the window as a whole, so the rows can't be
    // reordered or removed singly.
    struct Step {
        const char *name;
        QWidget *component;
        QPoint to;
        bool horizontal, vertical;
    };
    const Step steps[] = {
        { "out on the right", tree, { clientWidth + 5, 10 }, true, false },
        { "further out", tree, { clientWidth + 40, 10 }, true, false },
        { "out at the bottom as well", area, { 20, clientHeight + 3 }, true, true },
        { "back in on the right", tree, { 10, 10 }, false, true },
        { "back in at the bottom", area, { 20, 100 }, false, false },
        { "both at once", tree, { clientWidth, clientHeight }, true, true },
        { "and back", tree, { 10, 10 }, false, false },
    };
    QScrollBar *horizontal = form.findChild<QScrollArea *>()->horizontalScrollBar();
    QWidget *viewport = form.findChild<QScrollArea *>()->viewport();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.component->move(step.to);
        // Read straight after the move, with no settle() between. These values are checked against
        // the table and then, once the event loop has run, against the state at that time, so a
        // late adjustment shows up as a difference.
        const bool shownH = form.horizontalScrollBarShown();
        const bool shownV = form.verticalScrollBarShown();
        const QRect viewportAt = viewport->geometry();
        const int range = horizontal->maximum();
        EXPECT_EQ(shownH, step.horizontal);
        EXPECT_EQ(shownV, step.vertical);
        settle();
        EXPECT_EQ(form.horizontalScrollBarShown(), shownH);
        EXPECT_EQ(form.verticalScrollBarShown(), shownV);
        EXPECT_EQ(viewport->geometry(), viewportAt);
        EXPECT_EQ(horizontal->maximum(), range);
    }
}

TEST_F(FormFixture, ScrollBarsFollowTheWindowSize)
{
    tree->move(330, 10); // right edge 380 inside 400
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown());
    // The tree's right edge at 380 lies beyond a width of 350 and inside one of 400. The tree
    // itself doesn't move, so the change of window size alone must bring the bar up and take it
    // away.
    form.resize(350, 300);
    settle();
    EXPECT_TRUE(form.horizontalScrollBarShown());
    form.resize(400, 300);
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown());
}

/// The scroll bars of a window keep the picture of their last paint and draw again only
/// what a change of range moves; they must look exactly as a window freshly shown in the
/// same state draws them, and (apart from a stray pixel or two) as Qt draws a bar itself.
class ScrollBarPictures : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // create() returns null for a style name Qt doesn't know, and the assertion stops the case
        // before that pointer is installed.
        style = QStyleFactory::create(GetParam());
        ASSERT_NE(style, nullptr);
        // The application takes ownership of the style, so the fixture must not delete it.
        QApplication::setStyle(style);
    }
    // The style holds for the whole process, so Fusion is put in place for the tests that follow.
    // Replacing a style deletes it, so `style` must not be used after this.
    void TearDown() override { QApplication::setStyle(QStyleFactory::create("Fusion")); }

    /// A shown window of outer size 400 × 300 with a tree at `tree` and a paint box at
    /// `area`.
    struct Window {
        // Has to stay the first member: the other two are initialised from its client area, and
        // members are initialised in the order of their declaration.
        qt::TForm form;
        qt::TImage *tree;
        qt::TPaintBox *area;

        // Places everything before the first show, so the bars of this window come from the final
        // state alone and not from a series of moves.
        Window(QPoint treeAt, QPoint areaAt)
            : tree(new qt::TImage(form.clientArea(), QImage(4, 2, QImage::Format_RGB32))),
              area(new qt::TPaintBox(form.clientArea(), 100, 50))
        {
            form.setOuterBounds(0, 0, 400, 300);
            tree->setGeometry(QRect(treeAt, QSize(50, 50)));
            area->move(areaAt);
            form.show();
            (void)QTest::qWaitForWindowExposed(&form);
            QApplication::processEvents();
        }

        QScrollBar *bar(Qt::Orientation orientation) const
        {
            // Searches all descendants of the form, and finds a bar that exists but is hidden as
            // well, so the caller has to ask whether it is visible.
            for (QScrollBar *bar : form.findChildren<QScrollBar *>())
                if (bar->orientation() == orientation)
                    return bar;
            return nullptr;
        }
    };

    static QImage picture(QScrollBar *bar) { return bar->grab().toImage(); }

    /// How Qt itself draws a bar of that size and state.
    static QImage qtPicture(QScrollBar *bar)
    {
        QScrollBar plain(bar->orientation());
        plain.resize(bar->size());
        // The range goes in before the value, because setValue() clamps to the range in force:
        // against the default of 0 to 99, a value of 110 would become 99.
        plain.setRange(bar->minimum(), bar->maximum());
        plain.setPageStep(bar->pageStep());
        plain.setSingleStep(bar->singleStep());
        plain.setValue(bar->value());
        return picture(&plain);
    }

    static int differingPixels(const QImage &a, const QImage &b)
    {
        // Pictures of different size can't be compared pixel by pixel, so the result is one more
        // than `a` has pixels, a count the loop below can't reach: 1201 for a picture of 100 × 12.
        if (a.size() != b.size())
            return a.width() * a.height() + 1;
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }

    QStyle *style = nullptr;
};

TEST_P(ScrollBarPictures, LookAsIfDrawnAfreshAfterEveryChange)
{
    // How far the tree sticks out on the right, and the paint box at the bottom, step by
    // step: growing, shrinking, jumping, back and forth by one pixel, and gone.
    const struct {
        int right, bottom;
    } steps[] = { { 1, 0 }, { 2, 0 }, { 5, 0 }, { 9, 0 }, { 40, 0 }, { 39, 0 }, { 120, 0 },
        { 3, 30 }, { 4, 31 }, { 4, 90 }, { 60, 2 }, { 0, 0 }, { 61, 0 }, { 61, 45 } };
    // This one window lives through all the steps, so its bars carry the history of every change
    // before the one being checked.
    Window window({ 10, 10 }, { 20, 100 });
    const int clientWidth = window.form.clientArea()->parentWidget()->width();
    const int clientHeight = window.form.clientArea()->parentWidget()->height();
    for (const auto &step : steps) {
        // 50 is the tree's width, and in the next line the paint box's height. With a client width
        // of 390 and `right` at 5, the tree stands at 345 and ends at 395, 5 pixels outside; 0
        // puts it flush with the edge.
        const QPoint treeAt(clientWidth - 50 + step.right, 10);
        const QPoint areaAt(20, clientHeight - 50 + step.bottom);
        window.tree->move(treeAt);
        window.area->move(areaAt);
        QApplication::processEvents();
        // Goes straight to the state that the long-lived window reached step by step, and so
        // supplies the expected picture.
        Window fresh(treeAt, areaAt);
        for (const Qt::Orientation orientation : { Qt::Horizontal, Qt::Vertical }) {
            QScrollBar *bar = window.bar(orientation);
            QScrollBar *freshBar = fresh.bar(orientation);
            // Which bars a step brings up isn't listed in the table; the fresh window decides. The
            // pictures are only worth comparing if both windows agree on this.
            ASSERT_EQ(bar->isVisible(), freshBar->isVisible());
            if (!bar->isVisible())
                continue;
            const QImage shown = picture(bar);
            EXPECT_EQ(shown, picture(freshBar))
                << "sticking out " << step.right << ", " << step.bottom << "; horizontal "
                << (orientation == Qt::Horizontal);
            EXPECT_LE(differingPixels(shown, qtPicture(bar)), 2)
                << "sticking out " << step.right << ", " << step.bottom << "; horizontal "
                << (orientation == Qt::Horizontal);
        }
    }
}

// Runs each TEST_P of the fixture once per name; GetParam() passes the name on to the style
// factory in SetUp().
INSTANTIATE_TEST_SUITE_P(Styles, ScrollBarPictures, ::testing::Values("Fusion", "Windows"));

TEST_F(FormFixture, PaintBoxKeepsWhatIsDrawnUntilRepainted)
{
    const uint32_t background = area->canvas().pixel(0, 0);
    area->canvas().setPenColor(0xFF0000);
    area->canvas().moveTo(0, 5);
    area->canvas().lineTo(50, 5);
    settle();
    // A QImage pixel has its alpha in the top byte, 0xFFFF0000 for this red, while the colours it
    // is compared with have none, so the mask takes it off.
    EXPECT_EQ(screen(area).pixel(10, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(screen(area).pixel(10, 6) & 0xFFFFFF, background);

    // Unrelated repaints of the window leave it.
    form.update();
    settle();
    EXPECT_EQ(screen(area).pixel(10, 5) & 0xFFFFFF, 0xFF0000u);

    // No settle() before the next check: the canvas has to be back to the background as soon as
    // erase() returns.
    area->erase();
    EXPECT_EQ(area->canvas().pixel(10, 5), background);
    EXPECT_EQ(screen(area).pixel(10, 5) & 0xFFFFFF, background);

    // Drawn and not yet brought to the screen when the repaint comes, so this also covers drawing
    // that is still pending. Unlike update() above, repaintAll() has to discard it.
    area->canvas().moveTo(0, 7);
    area->canvas().lineTo(50, 7);
    form.repaintAll();
    EXPECT_EQ(area->canvas().pixel(10, 7), background) << "a whole-window repaint erases too";
    EXPECT_EQ(screen(area).pixel(10, 7) & 0xFFFFFF, background);
}

/// The region of the paint events a widget received.
class PaintSpy : public QObject {
public:
    // Collects from construction on, so a spy made after the window has settled doesn't see the
    // first paints. Qt removes the filter when the spy is destroyed.
    explicit PaintSpy(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Regions are united and not cleared in between, so `painted` covers all paints since the
        // spy was made.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

TEST_F(FormFixture, WhatIsDrawnReachesTheScreenOfEveryBoxDrawnOn)
{
    auto *other = new qt::TPaintBox(form.clientArea(), 60, 40);
    other->move(200, 100);
    other->show();
    auto *gone = new qt::TPaintBox(form.clientArea(), 60, 40);
    gone->move(200, 150);
    gone->show();
    settle();
    const PaintSpy areaPaints(area);
    const PaintSpy otherPaints(other);
    // One turn of the event loop flushes what was drawn, the next one paints it.
    const auto show = [this] {
        settle();
        settle();
    };

    area->canvas().setPenColor(0xFF0000);
    area->canvas().moveTo(0, 5);
    area->canvas().lineTo(50, 5);
    gone->canvas().moveTo(0, 5);
    gone->canvas().lineTo(50, 5);
    // Comes between a box drawn on earlier and one drawn on later: dropping the deleted box must
    // lose neither of them.
    delete gone; // drawn on, then gone before its pixels were brought to the screen
    other->canvas().setPenColor(0x0000FF);
    other->canvas().moveTo(0, 3);
    other->canvas().lineTo(30, 3);
    area->canvas().moveTo(0, 9); // a box drawn on twice
    area->canvas().lineTo(20, 9);
    show();
    // Asks for the rectangle around both lines, rows 5 to 9 at the full 50 pixels, although the
    // second line is only 20 long.
    EXPECT_TRUE(areaPaints.painted.contains(QRect(0, 5, 50, 5)));
    EXPECT_TRUE(otherPaints.painted.contains(QRect(0, 3, 30, 1)));
    EXPECT_FALSE(otherPaints.painted.contains(QRect(0, 4, 30, 1))) << "only what changed";

    // And again in the next turn of the event loop.
    other->canvas().moveTo(0, 20);
    other->canvas().lineTo(30, 20);
    show();
    // The spy still holds the earlier paints, so the check uses a row well away from the line at
    // 3.
    EXPECT_TRUE(otherPaints.painted.contains(QRect(0, 20, 30, 1)));
}

TEST(Image, StretchesByRepeatingAndDroppingPixels)
{
    // Red gives the column (0, 60, 120, 180) and green the row (0, 200), so all eight colours
    // differ and a match names one source pixel.
    QImage picture(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(x * 60, y * 200, 7));
    QWidget parent;
    auto *image = new qt::TImage(&parent, picture);
    image->setGeometry(0, 0, 8, 4);
    const QImage doubled = image->grab().toImage();
    const struct {
        int x, y, sourceX, sourceY;
    } samples[]
        = { { 0, 0, 0, 0 }, { 1, 1, 0, 0 }, { 2, 0, 1, 0 }, { 7, 3, 3, 1 }, { 4, 2, 2, 1 } };
    // At double size a pixel comes from half its coordinates, rounded down: 7, 3 shows 3, 1.
    for (const auto &s : samples)
        EXPECT_EQ(doubled.pixel(s.x, s.y), picture.pixel(s.sourceX, s.sourceY))
            << s.x << "," << s.y;

    // Shrunk to half, every other column survives untouched: no blending.
    image->setGeometry(0, 0, 2, 1);
    const QImage halved = image->grab().toImage();
    // Leaves open which columns survive and only asks that each pixel is an unchanged source
    // colour. A blend of columns 0 and 1 would have a red of 30, which no source pixel has.
    for (int x = 0; x < 2; ++x) {
        const QRgb pixel = halved.pixel(x, 0);
        bool fromSource = false;
        for (int sx = 0; sx < 4; ++sx)
            for (int sy = 0; sy < 2; ++sy)
                fromSource = fromSource || pixel == picture.pixel(sx, sy);
        EXPECT_TRUE(fromSource) << x;
    }
}

TEST(Label, SizesItselfToItsCaption)
{
    // Declared before the label so that it is destroyed after it; a parent that went first would
    // try to delete a child that lives on the stack.
    QWidget parent;
    qt::TLabel label(&parent, QStringLiteral("a(t) ="));
    label.move(512, 456);
    const int shortWidth = label.width();
    label.setCaption(QString::fromUtf8("a(t) = -10 m/s²"));
    EXPECT_GT(label.width(), shortWidth);
    EXPECT_EQ(label.pos(), QPoint(512, 456));
    EXPECT_EQ(label.caption(), QString::fromUtf8("a(t) = -10 m/s²"));
    // The superscript two takes two bytes in UTF-8 and has to arrive as one character.
    EXPECT_EQ(label.caption().back(), QChar(0x00B2));
    label.setCaption(QStringLiteral("t ="));
    EXPECT_LT(label.width(), shortWidth);
}

TEST(Label, LooksLikeAPlainLabelWithTheSameText)
{
    QWidget parent;
    QFont big = parent.font();
    // Sizes in pixels, not points, keep the text independent of the screen's resolution.
    big.setPixelSize(19);
    QFont small = parent.font();
    small.setPixelSize(11);
    const struct {
        const char *caption;
        const QFont &font;
    } cases[] = { { "t = 13,9 s", big }, { "s(t) = -1255,00 m", big }, { "v(t) = 41,70 m/s", big },
        { "a(t) = -10 m/s²", big }, { "0 -", big }, { "Schubkraftregler", small } };
    // One label serves all the cases, so anything left over from the previous caption or font
    // would show in the comparison.
    qt::TLabel label(&parent, QString());
    for (const auto &c : cases) {
        label.setFont(c.font);
        label.setCaption(QString::fromUtf8(c.caption));
        QLabel plain(QString::fromUtf8(c.caption), &parent);
        plain.setFont(c.font);
        // No layout sizes the plain label, so it is given its size hint by hand, the size the
        // other label must have taken by itself.
        plain.resize(plain.sizeHint());
        EXPECT_EQ(label.size(), plain.sizeHint()) << c.caption;
        EXPECT_EQ(label.grab().toImage(), plain.grab().toImage()) << c.caption;
    }
}

TEST(Button, AHiddenButtonTakesNoClicks)
{
    QWidget parent;
    qt::TButton button(&parent, QStringLiteral("Stop"));
    QSignalSpy clicks(&button, &QPushButton::clicked);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // The control: the same click counts while the button is visible, so the unchanged count below
    // is due to the hiding.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    button.hide();
    QTest::mouseClick(&button, Qt::LeftButton);
    // QTest sends its events straight to the widget it is given, so the hidden button itself has
    // to turn them down. Space is tried too because it presses a focused push button.
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
