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
    void closeDocument()
    {
        app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    oriv::test::SampleModelDir modelDir;
};

} // namespace roadsplugintest
