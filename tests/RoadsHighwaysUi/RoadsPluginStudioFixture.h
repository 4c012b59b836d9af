#pragma once

// The studio application with its main window shown and the roads plug-in
// loaded as the application loads it, a sample model ready to open as a
// document.

#include "RoadsPluginTestSupport.h"

#include "Studio/StudioDocumentFixture.h"

#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawToolBase.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <RoadsHighwaysUi/Tools/RoadDrawToolBase.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>

#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/StudioView.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QFile>
#include <QPoint>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

#include <memory>

namespace roadsplugintest {

// The road tools' class lives in the plug-in, which the tests do not link:
// its virtuals are called without the sanitizer's type check, which would
// need the class's type information.
__attribute__((no_sanitize("vptr"))) inline bool roadToolIsElementBased(kvon::DrawToolBase* tool)
{
    return static_cast<kvon::RoadDrawToolBase*>(tool)->isElementBasedLayout();
}

__attribute__((no_sanitize("vptr"))) inline void roadToolUseElementBased(kvon::DrawToolBase* tool, bool elementBased)
{
    static_cast<kvon::RoadDrawToolBase*>(tool)->setUseElementBasedLayout(elementBased);
}

class RoadsPluginStudioFixture : public studiodoctest::StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        loadRoadsPlugin();
        window->show();
        ASSERT_TRUE(modelDir.created) << modelDir.error.toStdString();
    }
    void TearDown() override
    {
        if (app && app->ActiveDocument())
            closeDocument();
        StudioDocumentFixture::TearDown();
        unloadRoadsPluginModules();
    }

    void openDocument()
    {
        using kvon::uiplatform::service::UIPlatform;
        ASSERT_TRUE(UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::ModelUIState>()));
        ASSERT_NE(app->OpenDocument(QString::fromStdWString(modelDir.dbPath), false, false, false, nullptr), nullptr);
    }
    // A straight 100-unit road's definition in `db` (asset class `assetType`),
    // its stored design geometry changed by `edit` first.
    static void insertStraightDefinition(kvon::Database* db, const wchar_t* assetType,
                                         const std::function<void(kvon::Dom&)>& edit, kvon::ClassID& definitionClass,
                                         int64_t& road, std::wstring& guid)
    {
        definitionClass = kvon::DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db);
        ASSERT_GE(definitionClass, 0);
        kvon::DesignGeometryDef geometry;
        geometry.getConstraintManager()->horizontal() =
            kvon::DesignGeom::HAlignment({kvon::Vec2d(0, 0), kvon::Vec2d(100, 0)});
        geometry.setReferencePoint(kvon::Vec3d(500100, 5500100, 0), db);
        kvon::Dom stored = geometry.toDom();
        edit(stored);
        guid = geometry.getGuid();
        kvon::ConstrainedDefinition definition(db);
        definition.setGuid(guid);
        definition.set(kvon::ConstrainedDefinition::_AssetType(), assetType);
        definition.set(kvon::DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(stored.ToJson()));
        road = definition.insert();
        ASSERT_GT(road, 0);
    }
    // A straight 100-unit component road keeping `components`, written to
    // the model file before it opens.
    void insertComponentRoad(const kvon::Dom& components, kvon::ClassID& definitionClass, int64_t& road)
    {
        std::unique_ptr<kvon::Database> db = modelDir.open();
        ASSERT_TRUE(db);
        std::wstring guid;
        ASSERT_NO_FATAL_FAILURE(insertStraightDefinition(
            db.get(), L"Road", [&components](kvon::Dom& stored) { stored["ComponentModel"] = components; },
            definitionClass, road, guid));
        ASSERT_TRUE(db->CommitChanges("Add road", 0));
    }
    // The design geometry the open model file keeps for the road's definition.
    kvon::Dom storedDesignGeometry(int64_t road) const
    {
        kvon::ConstrainedDefinition definition(app->ActiveDocument()->Model()->Db());
        EXPECT_TRUE(definition.queryID(road));
        const kvon::Dom geometry =
            kvon::Dom::FromJson(definition.get(kvon::DesignGeometryFeaturizerBase::_DesignGeometry()).AsUtf8());
        definition.endQuery();
        return geometry;
    }
    // The active view's current tool and its class name.
    kvon::Tool* currentTool() const
    {
        auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
        return view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
    }
    std::string currentToolClass() const
    {
        kvon::Tool* tool = currentTool();
        return tool ? tool->metaObject()->className() : std::string();
    }
    // The active view's pixel of a model point at height 0.
    QPoint pixelOf(double x, double y) const
    {
        auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
        const kvon::Vec3d screen = view->GetGC()->world2Screen(kvon::Vec3d(x, y, 0));
        return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
    }
    // Moves to, presses and releases at a model point.
    void clickWith(kvon::DrawToolBase* tool, const kvon::Vec3d& at)
    {
        auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
        ASSERT_NE(view, nullptr);
        const kvon::Vec3d screen = view->GetGC()->world2Screen(at);
        const QPoint pixel(int(std::lround(screen.x)), int(std::lround(screen.y)));
        QMouseEvent move(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        tool->OnMousePosition(&move);
        QMouseEvent press(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        tool->OnMouseButtonDown(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        tool->OnMouseButtonUp(&release);
    }
    // Clicks at each model point, then ends the drawing.
    void draw(kvon::DrawToolBase* tool, std::initializer_list<kvon::Vec3d> points)
    {
        for (const kvon::Vec3d& at : points)
            ASSERT_NO_FATAL_FAILURE(clickWith(tool, at));
        static_cast<kvon::DesignGeometryDrawToolBase*>(tool)->onEndDraw();
    }
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    // The shipped assembly styles in the application's own library.
    void shipAssemblies()
    {
        const QDir shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/../LocalLibrary/Styles/Component"));
        const QDir library(folder.filePath(QStringLiteral("LocalLibrary/Styles/Component")));
        ASSERT_TRUE(library.mkpath(QStringLiteral(".")));
        for (const QString& name : shipped.entryList({QStringLiteral("*.PraxItem")}, QDir::Files)) {
            if (!library.exists(name)) {
                ASSERT_TRUE(QFile::copy(shipped.filePath(name), library.filePath(name))) << name.toStdString();
            }
        }
    }
    void closeDocument()
    {
        app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    oriv::test::SampleModelDir modelDir;
};

} // namespace roadsplugintest
