// "Convert to Component Road" of the edit context menu on a model just made
// by the application, whose road class keeps the parent columns a component
// road needs: the entry converts the road being edited as one undo step; a
// road that cannot be converted leaves the model as it was and the user is
// told why.

#include "Framework/Tools/DrawTools/EditToolTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonPrompt.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/ContextMenuEdit.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace menuroadconversiontest {

using kvon::Vec3d;

// Stands in for the user: it records each question and answers at once, so no dialog blocks the
// test.
class TellingPrompt : public kvon::KvonPrompt {
public:
    // Returns the answer the caller passed in, so the calling code carries on as if that button
    // had been pressed. The text is kept as "title: text", the form the tests compare with.
    Button show(Icon, Over, const QString& title, const QString& text, int, Button answer) override
    {
        told.push_back(title + ": " + text);
        return answer;
    }
    // Notifications are dropped, so `told` holds nothing but what came through show().
    void notify(Icon, const QString&, const QString&) override {}
    std::vector<QString> told;
};

// Each test adds a road, selects it so that the edit gizmo comes up, and then uses the context
// menu. The checks compare the undo checkpoints, the road's parent column and the number of
// definitions with the state before.
class ContextMenuEditRoadConversionTest : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        // An ASSERT that fails inside openNewModelView leaves only that function, so the wrapper
        // is needed to stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(openNewModelView(QStringLiteral("Roads"), [this] { return view = new viewtest::TestView; }));
        // Makes (400, 300), where the tests right-click, the middle of the view.
        view->GetGC()->setSize(800, 600);
        view->GetGC()->setViewPoint(kvon::ViewPoint({100, -200, 300}, {100, 100, 0}, {0, 0, 1}));

        prompt = std::make_shared<TellingPrompt>();
        kvon::KvonApplication::Instance()->SetPrompt(prompt);

        const QString path = modelDir.filePath(QStringLiteral("Roads.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Road"}}})");
        // Closing flushes the buffered text to disk. The loader opens the file by its path and
        // could otherwise find it incomplete.
        file.close();
        bool skip = false;
        std::shared_ptr<kvon::DrawToolSettings> loaded(
            kvon::DrawToolSettings::LoadFromFile(model->Db(), path.toStdWString().c_str(), skip));
        ASSERT_TRUE(loaded);
        settings[uint16_t(loaded->classID())].push_back(loaded);
        // The tool is given the address of the fixture's map, so `settings` has to outlive it.
        tool = std::make_unique<kvon::EditTool>(&settings);
        view->GetToolManager()->PushTool(tool.get(), false);
    }
    void TearDown() override
    {
        // The tool goes first, while the document and the view it works on still exist. The window
        // then lets go of the view before the view is deleted, and the base class clears up last.
        edittoolsupport::dropTool(doc, view, tool);
        if (kvon::KvonApplication* a = kvon::KvonApplication::Instance())
            a->SetPrompt(nullptr);
        if (window)
            window->SetActiveView(nullptr);
        delete view.data();
        DocumentViewBase::TearDown();
    }

    // With `geometry` false the road has a name but no line, which is the case the conversion
    // refuses.
    kvon::ClassFeatureID addRoad(bool geometry)
    {
        kvon::Database* db = model->Db();
        const kvon::ClassID roads = db->GetClassID(kvon::Road::BaseClassName());
        kvon::Road road(db, roads);
        road.set(kvon::CityObject::_Name(), std::wstring(L"Mill Lane"));
        if (geometry) {
            kvon::GeometryBuffer line(8, kvon::GeometryBuffer::Dim_XYZ, false);
            line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
            const Vec3d points[] = {Vec3d(0, 0, 2), Vec3d(200, 0, 4), Vec3d(200, 200, 3)};
            // The flag is true for the first point only. The result is one line with a
            // right-angled bend at (200, 0).
            for (size_t i = 0; i < 3; ++i)
                line.AddPoint(i == 0, points[i]);
            road.setGeometryBuffer(line);
        }
        const int64_t id = road.insert();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_GT(id, 0);
        // Closes the insert as an undo step of its own, so a later checkpoint belongs to the
        // conversion. Its text is also what undoText() gives when no further step was made.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
        return kvon::ClassFeatureID(roads, id);
    }
    // The road selected, its edit gizmo up and the menu's conversion entry.
    QAction* conversionEntry(const kvon::ClassFeatureID& road)
    {
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
        // The selection has to reach the tool before its edit gizmo can be looked up.
        edittoolsupport::settle(doc, *tool);
        EXPECT_TRUE(dynamic_cast<kvon::FeatureEditGizmo*>(tool->FindEditGizmo()));
        const QMouseEvent click(QEvent::MouseButtonPress, QPointF(400, 300), Qt::RightButton, Qt::RightButton,
                                Qt::NoModifier);
        // Replaces the menu of an earlier call and destroys it along with its actions, so an entry
        // returned before must not be used again.
        menu = std::make_unique<ContextMenuEdit>(tool.get(), &click, ContextMenuEdit::ConvertToComponentRoad);
        // Looked up by object name, not by the visible text. Null when the menu has no such entry,
        // which the callers check.
        return menu->findChild<QAction*>(QStringLiteral("kConvertToComponentRoad"));
    }
    // Empty both when the road's row is not found and when its parent column is null.
    QString parentTable(const kvon::ClassFeatureID& road) const
    {
        kvon::DatabaseTable table(model->Db(), road.classID);
        if (!table.queryID(road.featureID) || table.get(kvon::CityObject::_ParentTable()).IsNull())
            return {};
        return QString::fromStdWString(table.get(kvon::CityObject::_ParentTable()).AsString());
    }
    // A model without a usable definitions table counts as having none, so the tests can expect 0
    // before any conversion.
    int64_t definitions() const
    {
        kvon::ConstrainedDefinition table(model->Db());
        return table.isValid() ? table.queryCount() : 0;
    }
    // A null message becomes an empty string, so the comparison stays valid when there is nothing
    // to undo.
    QString undoText() const { return QString::fromUtf8(doc->UndoMessage() ? doc->UndoMessage() : ""); }

    using ContextMenuEdit = kvon::ContextMenuEdit;
    QPointer<viewtest::TestView> view;
    // Declared before `tool`, so it is destroyed after it.
    kvon::EditTool::SettingsByClass settings;
    std::unique_ptr<kvon::EditTool> tool;
    std::unique_ptr<ContextMenuEdit> menu;
    // Shared with the application. The fixture keeps its own hold to read `told`.
    std::shared_ptr<TellingPrompt> prompt;
};

} // namespace menuroadconversiontest

using menuroadconversiontest::ContextMenuEditRoadConversionTest;

TEST_F(ContextMenuEditRoadConversionTest, TheEntryConvertsTheEditedRoadAsOneUndoStep)
{
    const kvon::ClassFeatureID road = addRoad(true);
    QAction* entry = conversionEntry(road);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("Convert to Component Road"));
    EXPECT_TRUE(entry->isEnabled());
    // Counted after the road and the menu are set up, so the difference covers the conversion
    // alone.
    const size_t steps = doc->checkpoints.size();

    entry->trigger();
    edittoolsupport::settle(doc, *tool);
    EXPECT_TRUE(prompt->told.empty());
    EXPECT_EQ(parentTable(road), QString::fromStdWString(kvon::ConstrainedDefinition::DbTableName()));
    EXPECT_EQ(definitions(), 1);
    // Exactly one more checkpoint means a single undo takes back both the new definition and the
    // change to the road.
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(undoText(), QStringLiteral("Convert Road"));

    // Now part of a design road: no second conversion is offered.
    entry = conversionEntry(road);
    // The entry stays in the menu but is greyed out, so both its presence and its state are
    // checked.
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isEnabled());
}

TEST_F(ContextMenuEditRoadConversionTest, ARoadThatCannotBeConvertedIsLeftAsItWasAndTheUserIsTold)
{
    const kvon::ClassFeatureID road = addRoad(false);
    QAction* entry = conversionEntry(road);
    ASSERT_TRUE(entry);
    const size_t steps = doc->checkpoints.size();
    // Qt ignores a trigger on a disabled action, so the message checked below also shows that the
    // entry was enabled for this road.
    entry->trigger();
    edittoolsupport::settle(doc, *tool);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(prompt->told.size(), 1u);
    EXPECT_EQ(prompt->told.front(),
              QStringLiteral("Convert to Component Road: Error, unable to convert this road to a Component road."));
    EXPECT_TRUE(parentTable(road).isEmpty());
    EXPECT_EQ(definitions(), 0);
    // An unchanged count together with the old undo text shows that the failed attempt left no
    // step behind.
    EXPECT_EQ(doc->checkpoints.size(), steps);
    EXPECT_EQ(undoText(), QStringLiteral("New feature"));
}

// The program closed while the edit tool's right-click menu is open takes
// the tool away inside the menu's loop: the tool touches nothing of itself
// once the menu returns.
TEST_F(ContextMenuEditRoadConversionTest, AToolClosedWhileItsMenuIsOpenIsNotTouchedAfter)
{
    const kvon::ClassFeatureID road = addRoad(true);
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    ASSERT_TRUE(dynamic_cast<kvon::FeatureEditGizmo*>(tool->FindEditGizmo()));
    bool menuWasOpen = false;
    // Queued before the click, because the menu blocks the call that opens it. The timer fires
    // inside the menu's own loop.
    QTimer::singleShot(0, [this, &menuWasOpen] {
        menuWasOpen = qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
        edittoolsupport::dropTool(doc, view, tool);
        // The popup is looked up afresh, since dropping the tool may already have closed it. One
        // that is still open must be closed, or the menu's loop would not return.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    // The unique_ptr is emptied while the menu is open, so the calls go through a plain pointer
    // taken beforehand.
    kvon::EditTool* raw = tool.get();
    const QPointF at(400, 300);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    raw->OnMouseButtonDown(&press);
    raw->OnMouseButtonUp(&release);
    // Without this check the test would also pass if no menu had ever opened.
    EXPECT_TRUE(menuWasOpen);
    EXPECT_FALSE(tool);
}
