// The design-geometry draw tool on a model just made by the application's
// model store: no feature yet, so no extent; the first line is drawn on the
// new model's ground all the same.

#include "Framework/Tools/DrawTools/DrawToolTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawTool.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

namespace dgdrawtoolnewmodeltest {

class DesignGeometryDrawToolNewModelTest : public viewtest::DocumentViewBase {
protected:
    void TearDown() override
    {
        if (view)
            view->EmptyToolManager();
        tool.reset();
        if (window)
            window->SetActiveView(nullptr);
        delete view.data();
        DocumentViewBase::TearDown();
    }

    QPointer<viewtest::TestView> view;
    std::unique_ptr<kvon::DesignGeometryDrawTool> tool;
};

} // namespace dgdrawtoolnewmodeltest

using dgdrawtoolnewmodeltest::DesignGeometryDrawToolNewModelTest;

TEST_F(DesignGeometryDrawToolNewModelTest, TheFirstLineOfANewModelIsDrawnOnItsGround)
{
    ASSERT_NO_FATAL_FAILURE(openNewModelView(QStringLiteral("Fresh"), [this] { return view = new viewtest::TestView; }));
    ASSERT_TRUE(model->getExtent().isEmpty()) << "a new model holds no feature";
    kvon::BrivoGraphicsContext* gc = view->GetGC();
    ASSERT_NE(gc, nullptr);
    gc->setSize(800, 600);
    gc->setViewPoint(kvon::ViewPoint({0, -60, 120}, {0, 0, 0}, {0, 0, 1}));

    const std::shared_ptr<kvon::DrawToolSettings> settings = drawtooltestsupport::loadSettings(
        model->Db(), modelDir.filePath(QStringLiteral("Design Line.json")),
        R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true, "ElementBased": true,
            "MarkupStyle": {"BaseAssetType": "Railway"}}})");
    ASSERT_TRUE(settings);
    tool = std::make_unique<kvon::DesignGeometryDrawTool>(settings);
    view->GetToolManager()->PushTool(tool.get(), false);
    for (const double x : {-20.0, 0.0, 20.0}) {
        const kvon::Vec3d screen = gc->camera()->world2Screen(kvon::Vec3d(x, x == 0.0 ? 10.0 : 0.0, 0), 800, 600);
        const QPointF at(screen.x, screen.y);
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        tool->OnMousePosition(&move);
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        tool->OnMouseButtonDown(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        tool->OnMouseButtonUp(&release);
    }
    EXPECT_TRUE(tool->IsActivelyDrawing()) << "the clicks on the ground are taken";
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    tool->OnKeyDown(&enter);
    EXPECT_EQ(kvon::DatabaseTable(model->Db(), L"Railway").queryCount(), 1);
    EXPECT_EQ(kvon::DatabaseTable(model->Db(), kvon::ConstrainedDefinition::DbTableName()).queryCount(), 1);
}
