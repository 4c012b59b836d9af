// A grip with three mini tool bars on a road class in the real edit tool's
// view: the bars' names, places and focus, Return saving each bar's state
// and applying its values, and Return typed into a bar reaching the tool.

#include "DesignGeometryEditFixture.h"

#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/DesignGeometry/GripGizmoMultiMtbs.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_Visualization/ICanvas.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <QTest>

#include <vector>

namespace ggmmtest {

class Grip : public kvon::GripGizmoMultiMtbs {
public:
    using GripGizmoMultiMtbs::GripGizmoMultiMtbs;

    kvon::MiniToolBarEdit* edit(unsigned index) const
    {
        kvon::MiniToolBar* bar = miniToolBar(index);
        return bar && !bar->edits().empty() ? bar->edits().front() : nullptr;
    }
    std::vector<unsigned> applied;
    bool setupAnswer = true;

protected:
    bool SetupToolBar(unsigned index) override
    {
        miniToolBar(index)->addEdit(new kvon::MiniToolBarEdit(QStringLiteral("Width"), kvon::UT_Length, false, false));
        return setupAnswer;
    }
    bool UpdateValues(unsigned index) override
    {
        applied.push_back(index);
        return index == 1;
    }
};

class GripGizmoMultiMtbsTest : public dgeditfixture::DesignGeometryEditFixture {
protected:
    Grip* make(const wchar_t* className)
    {
        const short classId = className ? short(model->Db()->GetClassID(className)) : 0;
        auto* grip = new Grip(tool.get(), tool->localEditCS(), kvon::Vec3f(0, 0, 0), classId, false, 3);
        grip->SetPosition(kvon::Vec3f(10, 20, 0));
        tool->AddGizmo(grip, true);
        return grip;
    }
    QPoint projected(const Grip& grip) const
    {
        const kvon::Vec3d s = tool->canvas()->world2Screen(tool->localEdit2World(grip.Position()));
        return QPoint(int(s.x), int(s.y));
    }
};

} // namespace ggmmtest

using ggmmtest::GripGizmoMultiMtbsTest;

TEST_F(GripGizmoMultiMtbsTest, BarsAreNamedByClassAndIndexStackedBelowTheGripAndTheFirstIsFocused)
{
    ggmmtest::Grip* road = make(L"Road");
    road->SetSelected(true);
    const QPoint at = projected(*road);
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(road->isValidMtbIndex(i));
        kvon::MiniToolBar* bar = road->miniToolBar(i);
        EXPECT_EQ(bar->title(), QStringLiteral("Road%1").arg(i));
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->screenPos(), at + QPoint(10, 5 * int(i + 1)));
    }
    EXPECT_EQ(road->miniToolBar(0)->focusWidget(), road->edit(0));
    EXPECT_FALSE(road->isValidMtbIndex(3));
    // Asked for 5 pixels apart, each is shown below the one before.
    for (unsigned i = 1; i < 3; ++i)
        EXPECT_GT(road->miniToolBar(i)->frameGeometry().top(), road->miniToolBar(i - 1)->frameGeometry().bottom())
            << "bar " << i;

    const int moves = road->miniToolBar(0)->screenPosCount();
    road->onGizmoUpdate(0, 0, 0);
    EXPECT_EQ(road->miniToolBar(0)->screenPosCount(), moves) << "a bar already in place is not moved";

    road->SetSelected(false);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FALSE(road->isValidMtbIndex(i));

    ggmmtest::Grip* plain = make(nullptr);
    plain->SetSelected(true);
    EXPECT_EQ(plain->miniToolBar(0)->title(), QStringLiteral("0"));
    EXPECT_EQ(plain->miniToolBar(2)->title(), QStringLiteral("2"));
    plain->SetSelected(false);

    // Kept hidden: made, filled and placed, not shown.
    road->UpdateToolBars(true, true);
    EXPECT_FALSE(road->miniToolBar(0)->isVisible());
    EXPECT_EQ(road->miniToolBar(1)->screenPos(), at + QPoint(10, 10));
}

TEST_F(GripGizmoMultiMtbsTest, ReturnSavesEveryBarsStateAppliesItsValuesAndIsKeptByTheNextBars)
{
    // The user settings store, under an organisation of this test's own.
    QTemporaryDir folder;
    QFile identity(folder.filePath(QStringLiteral("identity.ini")));
    ASSERT_TRUE(identity.open(QIODevice::WriteOnly));
    identity.write("[General]\nProductRegistryRootKey=Software\\GripGizmoMultiMtbsTest-"
                   + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "\\App\n");
    identity.close();
    app->setApplicationFolder(folder.path());
    app->LoadSettings();
    QSettings* settings = app->UserSettings();
    ASSERT_TRUE(settings);
    ggmmtest::Grip* road = make(L"Road");
    EXPECT_FALSE(road->KeyTest(Qt::Key_Return)) << "no bar yet";
    road->SetSelected(true);
    EXPECT_FALSE(road->KeyTest(Qt::Key_A));
    EXPECT_TRUE(road->applied.empty());

    road->edit(2)->setUnit(kvon::UOM_Foot);
    EXPECT_TRUE(road->KeyTest(Qt::Key_Enter)) << "the second bar applied something";
    EXPECT_EQ(road->applied, (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(settings->value(QStringLiteral("MiniToolBar/Road2/Width/Unit")).toInt(), int(kvon::UOM_Foot));

    // The bars of the next selection, of any grip of the class, start so.
    road->SetSelected(false);
    road->SetSelected(true);
    EXPECT_EQ(road->edit(2)->unit(), kvon::UOM_Foot);
    EXPECT_NE(road->edit(0)->unit(), kvon::UOM_Foot);

    // A bar deleted elsewhere is made again.
    delete road->miniToolBar(1);
    EXPECT_FALSE(road->isValidMtbIndex(1));
    road->UpdateToolBars(true, false);
    EXPECT_TRUE(road->isValidMtbIndex(1));
    EXPECT_EQ(road->miniToolBar(1)->screenPos(), projected(*road) + QPoint(10, 10))
        << "a new bar is placed even where the last one stood";
}

// A line edit leaves Return to its window; the bar hands it to the view,
// whose tool offers it to its gizmos.
TEST_F(GripGizmoMultiMtbsTest, ReturnTypedInABarReachesTheToolInTheView)
{
    ggmmtest::Grip* road = make(L"Road");
    road->SetSelected(true);
    QTest::keyClick(road->edit(0), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(road->applied, (std::vector<unsigned>{0, 1, 2}));

    road->applied.clear();
    QTest::keyClick(road->edit(0), Qt::Key_X);
    QApplication::processEvents();
    EXPECT_TRUE(road->applied.empty());
    road->SetSelected(false);
}
