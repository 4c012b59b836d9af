#pragma once

// The studio application with its main window shown and the roads plug-in
// loaded as the application loads it, a sample model ready to open as a
// document.

#include "RoadsPluginTestSupport.h"

#include "Studio/StudioDocumentFixture.h"

#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>

#include <memory>

namespace roadsplugintest {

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
