// Feature search from the heads-up display: the search field opens the
// search panel, Return searches the real sample model, the panel lists the
// results with the summary, and picking a result selects its feature.

#include "HUDTestSupport.h"

#include <Studio/CanvasUI/CanvasToolbarMovie.h>
#include <Studio/CanvasUI/HUDSearchPanel.h>
#include <Studio/Search/SearchManager.h>

#include <Framework/SelectionSet.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>

namespace {

using hudtest::HUDFixture;
using kvon::ClassFeatureID;

// The tests type into the HUD's search field and run search commands, then read three places that
// must agree: the panel's list and summary line, the SearchManager's result window and the
// document's selection set. Each test creates the manager itself after showModel() and installs it
// as app->searcher, so a test can also run for a while with no searcher. Commands and results
// travel through posted events, which is why settle() stands between an input and its checks.
class HUDSearchTest : public HUDFixture {
protected:
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so app is tested before use.
    // The application's raw pointer is cleared before the manager is destroyed, so it never
    // dangles.
    void TearDown() override
    {
        if (app)
            app->searcher = nullptr;
        // Its bubbles stand on the view: gone before the view.
        manager.reset();
        HUDFixture::TearDown();
    }

    // Scans the class table for the first row with this Name. When no row matches, featureID stays
    // -1 while classID is still filled in, so callers have to check featureID before they use the
    // result.
    static ClassFeatureID feature(StudioView* view, const std::wstring& className, const std::wstring& name)
    {
        kvon::CityObject table(view->Db(), className);
        int64_t found = -1;
        if (table.querySequential())
            while (found < 0 && table.readNext())
                if (table.get(L"Name").AsString() == name)
                    found = table.getID();
        table.endQuery();
        return ClassFeatureID(view->Db()->GetClassID(className), found);
    }

    // Returns the whole selection, so comparing it with a one-element vector also fails when
    // something extra is selected.
    static std::vector<ClassFeatureID> selected(StudioView* view)
    {
        std::vector<ClassFeatureID> ids;
        view->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
        return ids;
    }

    // Owned here, while app->searcher only borrows it. It stays null until a test creates it.
    std::unique_ptr<kvon::SearchManager> manager;
};

TEST_F(HUDSearchTest, TheSearchFieldFindsAFeatureAndPickingItSelectsIt)
{
    StudioView* view = showModel();
    manager = std::make_unique<kvon::SearchManager>();
    app->searcher = manager.get();
    kvon::HUDMovie* played = movie(view);
    ASSERT_NE(played, nullptr);
    kvon::HUDSearchPanel* panel = played->searchPanel();
    const ClassFeatureID street = feature(view, L"Road", L"Main Street");
    // Without this stop a missing street would carry -1 into the key and selection checks below.
    ASSERT_GE(street.featureID, 0);

    QLineEdit* field = played->searchField();
    EXPECT_FALSE(played->isPanelShown(kvon::HUDGizmo::PANEL_SEARCH));
    // The focus event is sent straight to the field, so the test does not depend on the window
    // really getting keyboard focus. sendEvent delivers it at once, and the panel is checked
    // without a settle().
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &focusIn);
    EXPECT_TRUE(played->isPanelShown(kvon::HUDGizmo::PANEL_SEARCH)) << "the field opens the panel";

    QTest::keyClicks(field, "main");
    QTest::keyClick(field, Qt::Key_Return);
    settle();

    QListWidget* results = panel->resultList();
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(), "Main Street");
    // The item carries its key as "classID:featureID": class 12 and feature 3 would give "12:3".
    // ID_Select_ResultItem takes the same form.
    EXPECT_EQ(results->item(0)->data(Qt::UserRole).toString(),
              QString("%1:%2").arg(street.classID).arg(street.featureID));
    EXPECT_EQ(panel->summaryLabel()->text(), "Search Result: 1 out of 1");
    // The search alone has already selected its single hit. The selection is therefore cleared
    // below, or the pick would prove nothing.
    EXPECT_EQ(selected(view), std::vector<ClassFeatureID>{street});

    // Picking the result selects its feature again.
    view->Document()->GetSelectionSet()->clear(-1);
    ASSERT_TRUE(selected(view).empty());
    results->setCurrentRow(0);
    settle();
    EXPECT_EQ(selected(view), std::vector<ClassFeatureID>{street});
    ASSERT_EQ(manager->resultWindow().size(), 1u);
    // Slot indexes count from 1, as the summary line does, while list rows count from 0.
    EXPECT_EQ(manager->resultWindow()[0].index, 1);

    // A search that finds nothing empties the list.
    field->setText("nothing-is-called-this");
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(results->count(), 0);
    EXPECT_EQ(panel->summaryLabel()->text(), "Search Result: 0 feature found");
}

TEST_F(HUDSearchTest, TheListShowsTheResultsTheSummaryCountsAndFollowsItsScrolling)
{
    StudioView* view = showModel();
    // The names run from "Block 1" to "Block 12". Only one of them contains a 7, and "block"
    // matches all twelve.
    for (int i = 1; i <= 12; ++i) {
        kvon::CityObject building(view->Db(), L"Building");
        building.set(L"Name", QString("Block %1").arg(i).toStdWString());
        ASSERT_GE(building.insert(), 0);
    }
    manager = std::make_unique<kvon::SearchManager>();
    app->searcher = manager.get();
    kvon::HUDMovie* played = movie(view);
    ASSERT_NE(played, nullptr);
    QLineEdit* field = played->searchField();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &focusIn);
    kvon::HUDSearchPanel* panel = played->searchPanel();
    panel->show();

    // Both words must be there: only the seventh block.
    QTest::keyClicks(field, "block 7");
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    QListWidget* results = panel->resultList();
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(), "Block 7");
    EXPECT_EQ(panel->summaryLabel()->text(), "Search Result: 1 out of 1");

    // setText replaces the earlier words; more key clicks would have been added to "block 7".
    field->setText("block");
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    ASSERT_EQ(results->count(), 12);
    // The list holds all twelve rows, but the summary counts only the window of five at its top.
    EXPECT_EQ(panel->summaryLabel()->text(), "Search Result: 1-5 out of 12");
    // The limit is the window's rows plus the frame above and below: five rows of 20 pixels with a
    // frame of 1 would allow 102.
    EXPECT_LE(results->maximumHeight(),
              kvon::SearchManager::MaxResultWindow * results->sizeHintForRow(0) + 2 * results->frameWidth())
        << "the list shows no more results than the line counts";

    // Scrolling reports the rows shown: the window, and the line with it,
    // follow down to the ninth result.
    results->scrollToItem(results->item(8), QAbstractItemView::PositionAtTop);
    settle();
    // Update() and UpdateSummary() are called by hand, each followed by settle(), so that whatever
    // they post has arrived before the window and the line are compared.
    manager->Update();
    settle();
    manager->UpdateSummary();
    settle();
    const auto window = manager->resultWindow();
    ASSERT_FALSE(window.empty());
    // Row 8 of the list is result 9. The exact window is left open, since 5-9 as well as 8-12
    // would hold it, and the expected summary is built from the window's own ends.
    EXPECT_TRUE(std::any_of(window.begin(), window.end(), [](const auto& slot) { return slot.index == 9; }));
    EXPECT_GE(window.front().index, 2) << "the window left the first result";
    EXPECT_EQ(panel->summaryLabel()->text(),
              QString("Search Result: %1-%2 out of 12").arg(window.front().index).arg(window.back().index));
}

TEST_F(HUDSearchTest, SearchCommandsWithoutASearcherChangeNothing)
{
    StudioView* view = showModel();
    const ClassFeatureID street = feature(view, L"Road", L"Main Street");
    kvon::Dom key = kvon::Dom::Array();
    key.append(QString("%1:%2").arg(street.classID).arg(street.featureID).toStdString());
    // Exec returns true although nothing is selected, so the return value alone does not show an
    // effect; the selection check does.
    EXPECT_TRUE(exec("ID_Select_ResultItem", key));
    EXPECT_TRUE(exec("ID_Search_Start", key));
    EXPECT_TRUE(selected(view).empty());

    manager = std::make_unique<kvon::SearchManager>();
    app->searcher = manager.get();
    // The same key now works, so the missing searcher was what stopped it before. No search has
    // run in this test: the key is enough to select.
    EXPECT_TRUE(exec("ID_Select_ResultItem", key));
    EXPECT_EQ(selected(view), std::vector<ClassFeatureID>{street});
    // The street is still selected at this point, so the empty key has to clear a selection, not
    // merely add nothing.
    EXPECT_TRUE(exec("ID_Select_ResultItem", kvon::Dom::Array()));
    EXPECT_TRUE(selected(view).empty()) << "the empty key selects nothing";
}


// The search panel widens the HUD at the view's top right, where the canvas
// toolbar runs along the top from the left: a toolbar reaching under the HUD
// (many buttons, a narrow window) stays in reach, the HUD slides under it.
TEST_F(HUDSearchTest, AnOpenSearchLeavesTheCanvasToolbarInReach)
{
    StudioView* view = showModel();
    kvon::HUDMovie* played = movie(view);
    ASSERT_NE(played, nullptr);
    QWidget* canvas = played->parentWidget();
    ASSERT_NE(canvas, nullptr);
    const auto toolbars = canvas->findChildren<kvon::CanvasToolbarMovie*>();
    ASSERT_EQ(toolbars.size(), 1);
    kvon::CanvasToolbarMovie* toolbar = toolbars.front();
    toolbar->show();
    // The bar spans the canvas except for 8 pixels at either side, so it reaches under the HUD at
    // the right: on a canvas 800 wide it runs from 8 to 792.
    toolbar->setGeometry(8, 8, canvas->width() - 16, 40);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(played->searchField(), &focusIn);
    settle();
    ASSERT_TRUE(played->isPanelShown(kvon::HUDGizmo::PANEL_SEARCH));
    // The toolbar's position is relative to its own parent and is mapped to the canvas. The HUD
    // movie is a direct child of the canvas, so its geometry is already in those coordinates.
    const QRect bar(toolbar->parentWidget()->mapTo(canvas, toolbar->pos()), toolbar->size());
    EXPECT_FALSE(bar.intersects(played->geometry()))
        << "toolbar " << bar.x() << "," << bar.y() << " " << bar.width() << "x" << bar.height() << ", HUD "
        << played->x() << "," << played->y() << " " << played->width() << "x" << played->height();
    // A HUD shrunk to nothing would intersect nothing and pass the check above.
    EXPECT_GT(played->width(), 0);
    EXPECT_GT(played->height(), 0);
}

} // namespace
