// A click in the view on an editable label of the line being drawn opens
// the label's field and adds no point; a click beside the label still does.
// The pointer over the label lights it.
// Every press and release goes through the real view, as a user's would.

#include "Framework/Tools/DrawTools/DrawToolTestSupport.h"
#include "DesignGeometryLevelGroundFixture.h"

#include <Framework/FeaturePropertySystem/Annotation/AnnoEditingController.h>
#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawTool.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDrawToolViewModel.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/ICanvas.h>
#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidgetForDouble.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dglabelclick {

// Drives a draw tool with synthetic mouse events sent to a real view, then reads the result from
// the tool's geometry, the annotation API and the label's editing controller. Setup writes a style
// file into a temporary folder and points the application at it, which has to happen before the
// test creates the tool. The resource path belongs to the application and the view's tool manager
// works with a bare pointer to the tool, so teardown undoes both in a fixed order. Label boxes
// exist only after a paint, so the test paints before it aims at a label.
class DesignGeometryLabelClickTest : public dglevelground::LevelGroundFixture {
protected:
    void SetUp() override
    {
        LevelGroundFixture::SetUp();
        // A failed ASSERT in the base setup returns only from that function. Without this check
        // the code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The shipped style's length label: editable, in metres.
        ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("ToolConfigs")));
        QFile style(QDir(resources.path()).filePath(QStringLiteral("ToolConfigs/UiStyle.config")));
        ASSERT_TRUE(style.open(QIODevice::WriteOnly));
        // The style value 1 is what the test later searches for to find the editable label.
        style.write(R"({"LengthAnnotation": {"_annoInfoStruct": {"_annoInfo": {"_style": 1}, "_prefix": "L=",
            "_unitType": 2, "_viewDirection": "Plan"}}})");
        style.close();
        // Saved before the path is replaced. If it is still empty in teardown, setup never got
        // this far and there is nothing to restore.
        shippedResources = app->GetResourceDataPath();
        ASSERT_TRUE(app->SetResourceDataPath(resources.path()));
    }
    void TearDown() override
    {
        // The tool manager was given a bare pointer, so it is emptied before the tool is
        // destroyed. The view can be null when setup failed early.
        if (view)
            view->EmptyToolManager();
        tool.reset();
        if (!shippedResources.isEmpty())
            app->SetResourceDataPath(shippedResources);
        // The base goes last, because the view and the application used above come from it.
        LevelGroundFixture::TearDown();
    }

    void send(QEvent::Type type, const QPointF& at, Qt::MouseButton button)
    {
        // Qt reports the buttons held after the event. A left release therefore names the left
        // button but holds none, while a press or double click names it and holds it too. Moves
        // here are made with nothing pressed.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                          ? Qt::MouseButtons()
                                          : Qt::MouseButtons(button);
        QMouseEvent event(type, at, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        // sendEvent delivers at once and returns after handling, so the event can live on the
        // stack and the caller can check the outcome straight away.
        QCoreApplication::sendEvent(view.data(), &event);
    }
    void viewClick(const QPointF& at)
    {
        // The move comes first, as with a real pointer, so the view has seen the position before
        // the press.
        send(QEvent::MouseMove, at, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
    std::size_t vertexCount() const
    {
        const auto geometry = tool->ViewModel()->designGeometry();
        // Zero while the tool has no geometry yet, so it can be called at any time after the tool
        // exists.
        return geometry ? geometry->getConstraintManager()->horizontal().vertexCount() : 0;
    }
    // Label boxes are those of the last painted frame.
    void paintLabels()
    {
        // The image is thrown away; painting is done for the label boxes it leaves behind.
        QImage frame(dglevelground::kWidth, dglevelground::kHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        view->canvas()->getAnnoAPI()->paint(painter, *gc->camera(), dglevelground::kWidth, dglevelground::kHeight);
    }

    QTemporaryDir resources;
    QString shippedResources;
    // Owned here, while the view's tool manager only gets the bare pointer.
    std::unique_ptr<kvon::DesignGeometryDrawTool> tool;
};

} // namespace dglabelclick

using dglabelclick::DesignGeometryLabelClickTest;

TEST_F(DesignGeometryLabelClickTest, AClickOnAnEditableLabelOpensItsFieldInsteadOfAddingAPoint)
{
    const std::shared_ptr<kvon::DrawToolSettings> settings = drawtooltestsupport::loadSettings(
        model->Db(), modelDir.filePath(QStringLiteral("Design Line.json")),
        QByteArray(R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true, "ElementBased": true,
            "MarkupStyle": {"BaseAssetType": "Railway"}}})"));
    ASSERT_TRUE(settings);
    tool = std::make_unique<kvon::DesignGeometryDrawTool>(settings);
    view->GetToolManager()->PushTool(tool.get(), false);
    // Three clicks make two legs at a right angle. The count of three is the baseline for every
    // later check that a click added nothing.
    viewClick(pixel(0, 0));
    viewClick(pixel(30, 0));
    viewClick(pixel(30, 30));
    ASSERT_EQ(vertexCount(), 3u);
    ASSERT_TRUE(tool->uiHandlerManager());
    // The cast gives null if the handler registered for annotations is of another type, which the
    // next check catches.
    const auto labels = std::dynamic_pointer_cast<kvon::DesignGeometry::AnnotationUiHandler>(
        tool->uiHandlerManager()->handler(kvon::DesignGeometry::HT_Annotation));
    ASSERT_TRUE(labels);
    kvon::DesignGeometry::AnnoEditingController* editing = labels->editingController();
    ASSERT_TRUE(editing);

    // The one editable label: the last tangent's length.
    kvon::AnnoAPI& anno = *view->canvas()->getAnnoAPI();
    paintLabels();
    kvon::AnnoID editable = kvon::AnnoAPI::InvalidID;
    // Tries ids 1 to 999 and stops at the first label that is shown and has style 1. If none
    // matches, the id stays invalid and the test ends below.
    for (kvon::AnnoID id = 1; id < 1000 && editable == kvon::AnnoAPI::InvalidID; ++id) {
        const kvon::AnnoConfig* config = anno.config(id);
        if (config && config->style == 1 && anno.isShown(id))
            editable = id;
    }
    ASSERT_NE(editable, kvon::AnnoAPI::InvalidID);
    const kvon::BBox<2, float> box = anno.getAnnoScreenBBox(editable);
    ASSERT_FALSE(box.isEmpty());
    // The middle of the box, so that rounding at the edges cannot put the pointer beside the
    // label.
    const QPointF onLabel((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2);

    // The pointer on it lights it (style 3); off it, it is plainly editable again.
    send(QEvent::MouseMove, onLabel, Qt::NoButton);
    EXPECT_EQ(anno.config(editable)->style, 3);
    // 40 pixels past the box's far corner in both directions, which takes the pointer off this
    // label.
    send(QEvent::MouseMove, QPointF(box.max.x + 40, box.max.y + 40), Qt::NoButton);
    EXPECT_EQ(anno.config(editable)->style, 1);

    viewClick(onLabel);
    EXPECT_TRUE(editing->isEditing(editable)) << "the click opens the label's field";
    ASSERT_TRUE(editing->inputWidget());
    EXPECT_TRUE(editing->inputWidget()->getVisible());
    EXPECT_EQ(vertexCount(), 3u) << "no point under the label";

    // A double click on it neither adds a point nor ends the drawing.
    send(QEvent::MouseButtonPress, onLabel, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, onLabel, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, onLabel, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, onLabel, Qt::LeftButton);
    EXPECT_EQ(vertexCount(), 3u);
    EXPECT_TRUE(tool->IsActivelyDrawing());

    // Away from the labels a click still places a point.
    editing->exitEditing();
    viewClick(pixel(60, 30));
    // Going from three to four shows that the tool still takes points, so the unchanged counts
    // above were due to the label.
    EXPECT_EQ(vertexCount(), 4u);
}
