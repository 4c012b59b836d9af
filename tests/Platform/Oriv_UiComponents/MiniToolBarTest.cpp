#include <common/TestSupport.h>

#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRegion>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

// Bars asked for one spot stack below each other in the order they came;
// one asked for free space stands exactly there, and the asked spot is kept.
TEST(MiniToolBar, ABarAskedForWhereAnotherStandsGoesBelowIt)
{
    oriv::test::app();
    QWidget window;
    window.setGeometry(0, 0, 1200, 800);
    window.show();
    std::vector<std::unique_ptr<kvon::MiniToolBar>> bars;
    for (int i = 0; i < 3; ++i) {
        bars.push_back(std::make_unique<kvon::MiniToolBar>(&window, &window, QStringLiteral("Bar%1").arg(i)));
        bars.back()->addLabel(QStringLiteral("Station:"));
        bars.back()->show();
        bars.back()->setScreenPos(100, 100, false);
    }
    const QPoint asked = window.mapToGlobal(QPoint(100, 100));
    EXPECT_EQ(bars[0]->pos(), asked);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(bars[i]->screenPos(), QPoint(100, 100));
        EXPECT_EQ(bars[i]->x(), asked.x());
        EXPECT_EQ(bars[i]->y(), bars[i - 1]->frameGeometry().bottom() + 1 + 5) << "bar " << i;
    }

    bars[2]->setScreenPos(700, 100, false);
    EXPECT_EQ(bars[2]->pos(), window.mapToGlobal(QPoint(700, 100)));
}

// A bar asked for a spot over a place its tool keeps clear (a grip drawn
// there) stands below that place, and below another bar it then meets;
// asked for free space it stands exactly there.
TEST(MiniToolBar, ABarAskedForOverAPlaceToKeepClearGoesBelowIt)
{
    oriv::test::app();
    QWidget window;
    window.setGeometry(0, 0, 1200, 800);
    window.show();
    kvon::MiniToolBar other(&window, &window, QStringLiteral("Other"));
    other.addLabel(QStringLiteral("Radius:"));
    other.show();
    other.setScreenPos(400, 130, false);
    kvon::MiniToolBar bar(&window, &window, QStringLiteral("Kept"));
    bar.addLabel(QStringLiteral("Station:"));
    bar.show();
    const QRect grip(90, 90, 25, 25);
    const QRect gripOverOther(390, 90, 25, 25);
    bar.setKeepClear({grip, gripOverOther});
    struct Case {
        QPoint asked;
        int expectedY; // view pixels; -1: below the other bar
        const char* what;
    } cases[] = {{{100, 100}, grip.bottom() + 1 + 5, "over a grip"},
                 {{400, 100}, -1, "over a grip, then over another bar"},
                 {{700, 100}, 100, "over nothing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.setScreenPos(c.asked.x(), c.asked.y(), false);
        const QRect inView(window.mapFromGlobal(bar.frameGeometry().topLeft()), bar.frameGeometry().size());
        EXPECT_EQ(inView.x(), c.asked.x());
        const int y = c.expectedY >= 0 ? c.expectedY : window.mapFromGlobal(other.frameGeometry().bottomLeft()).y() + 1 + 5;
        EXPECT_EQ(inView.y(), y);
        EXPECT_FALSE(inView.intersects(grip) || inView.intersects(gripOverOther));
    }
}

// A bar follows its point: outside the view it hides (it stood over the docks
// or above the window), back inside it shows again; near the view's right or
// bottom edge it stays within the view. A bar its tool hid stays hidden.
TEST(MiniToolBar, ABarWhosePointLeavesTheViewHidesAndComesBackInsideIt)
{
    oriv::test::app();
    QWidget window;
    window.setGeometry(50, 40, 1200, 800);
    window.show();
    kvon::MiniToolBar bar(&window, &window, QStringLiteral("Follows"));
    bar.addLabel(QStringLiteral("Station:"));
    bar.show();
    struct Case {
        QPoint asked;
        bool shown;
        const char* what;
    } cases[] = {{{300, 200}, true, "inside"},     {{1250, 200}, false, "right of the view"},
                 {{300, -20}, false, "above it"},  {{1190, 790}, true, "at the bottom right corner"},
                 {{-5, 400}, false, "left of it"}, {{600, 400}, true, "inside again"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.setScreenPos(c.asked.x(), c.asked.y(), false);
        EXPECT_EQ(bar.isVisible(), c.shown);
        EXPECT_EQ(bar.screenPos(), c.asked);
        if (c.shown) {
            const QRect inView(window.mapFromGlobal(bar.frameGeometry().topLeft()), bar.frameGeometry().size());
            EXPECT_TRUE(window.rect().contains(inView)) << inView.x() << ", " << inView.y();
        }
    }
    bar.hide();
    bar.setScreenPos(300, 200, false);
    EXPECT_FALSE(bar.isVisible()) << "hidden by its tool, not by its point";
}

// A bar pushed below a place to keep clear past the view's bottom shows only
// its part over the view (it stood over the docks below and beside it); one
// pushed out altogether waits hidden; placed in free space it shows whole.
TEST(MiniToolBar, ABarPushedPastTheViewsEdgeShowsOnlyItsPartOverTheView)
{
    oriv::test::app();
    QWidget window;
    window.setGeometry(50, 40, 1200, 800);
    window.show();
    kvon::MiniToolBar bar(&window, &window, QStringLiteral("Clipped"));
    bar.addLabel(QStringLiteral("Station:"));
    bar.show();
    const int height = bar.frameGeometry().height();
    ASSERT_GT(height, 12);
    struct Case {
        QRect keepClear; // view pixels
        int shownRows;   // of the bar; 0: hidden
        const char* what;
    } cases[] = {{QRect(90, 700, 25, 800 - 10 - 5 - 700), 10, "ten rows over the view"},
                 {QRect(90, 700, 25, 98), 0, "pushed out of the view"},
                 {QRect(), -1, "in free space"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.setKeepClear(c.keepClear.isNull() ? std::vector<QRect>() : std::vector<QRect>{c.keepClear});
        bar.setScreenPos(100, 700, false);
        EXPECT_EQ(bar.isVisible(), c.shownRows != 0);
        if (c.shownRows > 0) {
            EXPECT_EQ(bar.mask(), QRegion(0, 0, bar.width(), c.shownRows));
        } else if (c.shownRows < 0) {
            EXPECT_TRUE(bar.mask().isEmpty()) << "whole";
            EXPECT_EQ(window.mapFromGlobal(bar.pos()), QPoint(100, 700));
        }
    }
}

// A bar shown before its tool has placed it stands beside the cursor within
// the view, and inside the view when the cursor is elsewhere.
TEST(MiniToolBar, ABarShownBeforeItIsPlacedStandsBesideTheCursorInTheView)
{
    oriv::test::app();
    QWidget window;
    window.setGeometry(50, 40, 1200, 800);
    window.show();
    struct Case {
        QPoint cursor; // in the view
        bool atCursor;
    } cases[] = {{{300, 200}, true}, {{1195, 795}, false}, {{-400, -300}, false}, {{5000, 4000}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor at " << c.cursor.x() << ", " << c.cursor.y());
        QCursor::setPos(window.mapToGlobal(c.cursor));
        kvon::MiniToolBar bar(&window, &window, QStringLiteral("Unplaced"));
        bar.addLabel(QStringLiteral("Station:"));
        bar.show();
        const QRect inView(window.mapFromGlobal(bar.frameGeometry().topLeft()), bar.frameGeometry().size());
        EXPECT_TRUE(window.rect().contains(inView)) << inView.x() << ", " << inView.y();
        if (c.atCursor) {
            EXPECT_EQ(inView.topLeft(), c.cursor + QPoint(16, 16));
        }
        EXPECT_EQ(bar.screenPosCount(), 0);
    }
}

namespace {

// Notes the keys that reach it.
// A bar of its own window goes with its view when the view is hidden (the
// home screen shown over the model) and comes back with it; a bar its tool
// hid meanwhile stays hidden.
TEST(MiniToolBar, ABarGoesAndComesBackWithItsView)
{
    oriv::test::app();
    QWidget window;
    window.setGeometry(0, 0, 1200, 800);
    auto* view = new QWidget(&window);
    view->setGeometry(0, 0, 1200, 800);
    window.show();
    kvon::MiniToolBar bar(&window, view, QStringLiteral("Station"));
    bar.addLabel(QStringLiteral("Station:"));
    bar.show();
    bar.setScreenPos(100, 100, false);
    ASSERT_TRUE(bar.isVisible());

    view->hide();
    EXPECT_FALSE(bar.isVisible()) << "the bar stayed over what replaced its view";
    view->show();
    EXPECT_TRUE(bar.isVisible());

    view->hide();
    bar.hide();
    view->show();
    EXPECT_FALSE(bar.isVisible()) << "a bar its tool hid came back with the view";
}

class KeyNotingView : public QWidget {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

} // namespace

// An edit leaves Return, Enter and Escape to its window: a bar that passes
// them on posts them to the view, whose tool applies the typed values; a
// bar that does not (its owner listens to the edits) keeps them, and other
// keys stay in the edit either way.
TEST(MiniToolBar, ReturnEnterAndEscapeTypedIntoAnEditGoOnToTheViewWhenTheBarPassesThem)
{
    oriv::test::app();
    struct Case {
        Qt::Key key;
        bool passes;
        bool reachesView;
    } cases[] = {{Qt::Key_Return, true, true},   {Qt::Key_Enter, true, true}, {Qt::Key_Escape, true, true},
                 {Qt::Key_2, true, false},        {Qt::Key_Return, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << (c.passes ? " passed" : " kept"));
        KeyNotingView view;
        view.show();
        kvon::MiniToolBar bar(&view, &view, QStringLiteral("Keys"));
        auto* edit = new kvon::MiniToolBarEdit(QStringLiteral("Value"), kvon::UnitType(2), true, false);
        bar.addEdit(edit);
        if (c.passes)
            bar.passKeysToView();
        bar.show();
        QTest::keyClick(edit, c.key);
        EXPECT_TRUE(view.keys.empty()) << "posted, not sent: the key may delete the bar";
        QCoreApplication::processEvents();
        EXPECT_EQ(view.keys, c.reachesView ? std::vector<int>{c.key} : std::vector<int>{});
    }
}

// A bar given back and taken again for the same window and view keeps its
// native window, but is in every other way a new bar: no fields, its new
// title, unplaced, unmasked, sized to what is put in it, and placed exactly
// where asked. For another view, or once its window went, a new bar comes.
TEST(MiniToolBar, ABarGivenBackAndTakenAgainIsLikeANewOne)
{
    oriv::test::app();
    QWidget window;
    window.setGeometry(50, 40, 1200, 800);
    window.show();
    kvon::MiniToolBar* used = kvon::MiniToolBar::Take(&window, &window, QStringLiteral("Radius"));
    for (const char* caption : {"Radius:", "Length:", "Station of the point of intersection:"})
        used->addLabel(QString::fromLatin1(caption));
    used->addEdit(new kvon::MiniToolBarEdit(QStringLiteral("Radius"), kvon::UT_Length, true, false));
    used->setVertical(true);
    used->setKeepClear({QRect(90, 700, 25, 800 - 10 - 5 - 700)});
    used->passKeysToView();
    used->show();
    used->setScreenPos(100, 700, false);
    ASSERT_FALSE(used->mask().isEmpty()) << "pushed half out of the view";
    const WId native = used->winId();
    QPointer<QWidget> field = used->edits().front();
    kvon::MiniToolBar::Give(used);
    EXPECT_FALSE(used->isVisible());
    EXPECT_TRUE(field.isNull()) << "its fields went with the owner that gave it back";

    kvon::MiniToolBar* again = kvon::MiniToolBar::Take(&window, &window, QStringLiteral("Length"));
    ASSERT_EQ(again, used);
    EXPECT_EQ(again->winId(), native);
    EXPECT_EQ(again->title(), QStringLiteral("Length"));
    EXPECT_EQ(again->windowTitle(), QStringLiteral("Length"));
    EXPECT_TRUE(again->edits().empty());
    EXPECT_TRUE(again->findChildren<QLabel*>().isEmpty());
    EXPECT_EQ(again->screenPosCount(), 0);
    EXPECT_FALSE(again->isVertical());
    EXPECT_FALSE(again->isVisible());
    kvon::MiniToolBar fresh(&window, &window, QStringLiteral("Length"));
    for (kvon::MiniToolBar* bar : {again, &fresh}) {
        bar->addLabel(QStringLiteral("Length:"));
        bar->show();
    }
    // Asked for where its old place to keep clear lies, it stands there.
    again->setScreenPos(100, 700, false);
    fresh.setScreenPos(600, 200, false);
    EXPECT_EQ(again->size(), fresh.size());
    EXPECT_TRUE(again->mask().isEmpty());
    EXPECT_EQ(window.mapFromGlobal(again->pos()), QPoint(100, 700));
    // Keys are the view's only where its new owner passes them.
    QWidget* view = &window;
    int keysAtView = 0;
    struct Count : QObject {
        int* count;
        explicit Count(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++*count;
            return false;
        }
    } counter(&keysAtView);
    view->installEventFilter(&counter);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(again, &escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(keysAtView, 0);
    view->removeEventFilter(&counter);
    fresh.hide();

    // Another view: a new bar; the spare stays for its own.
    kvon::MiniToolBar::Give(again);
    QWidget otherView;
    kvon::MiniToolBar* other = kvon::MiniToolBar::Take(&window, &otherView, QStringLiteral("Radius"));
    EXPECT_NE(other, again);
    delete other;

    // The spare goes with its window: a later Take makes a new bar.
    {
        auto gone = std::make_unique<QWidget>();
        kvon::MiniToolBar::Give(kvon::MiniToolBar::Take(gone.get(), gone.get(), QStringLiteral("Radius")));
    }
    QWidget next;
    std::unique_ptr<kvon::MiniToolBar> made(kvon::MiniToolBar::Take(&next, &next, QStringLiteral("Radius")));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->parentWidget(), &next);
}

// The view's own toolbar is a panel drawn over it: a bar whose point lies
// under it or beside it (a profile point off to the view's corner) stands
// clear of it or waits hidden, never over its buttons.
TEST(MiniToolBar, ABarBesideAPointUnderTheViewsToolbarNeverCoversIt)
{
    oriv::test::app();
    QWidget window;
    window.setGeometry(0, 0, 1200, 800);
    QWidget toolbar(&window);
    toolbar.setGeometry(8, 8, 640, 44);
    window.show();
    kvon::MiniToolBar bar(&window, &window, QStringLiteral("Beside"));
    bar.addLabel(QStringLiteral("PVI Station:"));
    bar.addLabel(QStringLiteral("PVI Elevation:"));
    bar.show();
    for (const QPoint& point : {QPoint(20, 20), QPoint(0, 0), QPoint(300, 30), QPoint(660, 20), QPoint(20, 60)}) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(point.x()).arg(point.y()).toStdString());
        bar.setScreenPosBeside(point, 12);
        if (!bar.isVisible())
            continue;
        const QRect inView(window.mapFromGlobal(bar.frameGeometry().topLeft()), bar.frameGeometry().size());
        EXPECT_FALSE(inView.intersects(toolbar.geometry()))
            << inView.x() << ", " << inView.y() << " " << inView.width() << " x " << inView.height();
    }
}

// A bar keeps its fields' units for the next bar of its name, but a station
// field keeps the station unit it was made with: the user's choice for the
// program, which may have changed since.
TEST(MiniToolBar, ANewBarTakesItsFieldsUnitsBackButNotTheStations)
{
    oriv::test::app();
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
    QWidget window;
    kvon::StationMiniToolBarEdit* station = nullptr;
    const auto make = [&window, &station](kvon::Unit unit) {
        auto* bar = new kvon::MiniToolBar(&window, &window, QStringLiteral("Bridge"));
        bar->addEdit(new kvon::MiniToolBarEdit(QStringLiteral("Length"), kvon::UT_Length, true, false));
        station = new kvon::StationMiniToolBarEdit(QStringLiteral("Station"), kvon::UT_Stationing, false);
        station->setUnit(unit);
        bar->addEdit(station);
        return std::unique_ptr<kvon::MiniToolBar>(bar);
    };
    const auto before = make(kvon::UOM_Meter);
    before->edits()[0]->setUnit(kvon::UOM_Foot);
    before->save(&settings);

    const auto after = make(kvon::UOM_Foot);
    station->setValue(30.48);
    after->init(&settings);
    EXPECT_EQ(after->edits()[0]->unit(), kvon::UOM_Foot) << "taken back";
    EXPECT_EQ(station->unit(), kvon::UOM_Foot) << "the station unit it was made with";
    EXPECT_EQ(station->text(), QStringLiteral("1+00.000"));
}
