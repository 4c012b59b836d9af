#pragma once

// The studio application with its main window shown and the roads plug-in
// loaded as the application loads it, a sample model ready to open as a
// document.

#include "RoadsPluginTestSupport.h"

#include "Studio/StudioDocumentFixture.h"

#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <RoadsHighwaysUi/Tools/RoadDrawToolBase.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>

#include <QCoreApplication>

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
    }

    void openDocument()
    {
        using kvon::uiplatform::service::UIPlatform;
        ASSERT_TRUE(UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::ModelUIState>()));
        ASSERT_NE(app->OpenDocument(QString::fromStdWString(modelDir.dbPath), false, false, false, nullptr), nullptr);
    }
    // A straight 100-unit component road keeping `components`, written to
    // the model file before it opens.
    void insertComponentRoad(const kvon::Dom& components, kvon::ClassID& definitionClass, int64_t& road)
    {
        std::unique_ptr<kvon::Database> db = modelDir.open();
        ASSERT_TRUE(db);
        definitionClass = kvon::DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db.get());
        ASSERT_GE(definitionClass, 0);
        kvon::DesignGeometryDef geometry;
        geometry.getConstraintManager()->horizontal() =
            kvon::DesignGeom::HAlignment({kvon::Vec2d(0, 0), kvon::Vec2d(100, 0)});
        geometry.setReferencePoint(kvon::Vec3d(500100, 5500100, 0), db.get());
        kvon::Dom stored = geometry.toDom();
        stored["ComponentModel"] = components;
        kvon::ConstrainedDefinition definition(db.get());
        definition.setGuid(geometry.getGuid());
        definition.set(kvon::ConstrainedDefinition::_AssetType(), L"Road");
        definition.set(kvon::DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(stored.ToJson()));
        road = definition.insert();
        ASSERT_GT(road, 0);
        ASSERT_TRUE(db->CommitChanges("Add road", 0));
    }
    void closeDocument()
    {
        app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    oriv::test::SampleModelDir modelDir;
};

} // namespace roadsplugintest
