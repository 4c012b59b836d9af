#pragma once

// The home screen's test application with a real main window, made through
// the studio feature as the studio application makes it.

#include "HomeTestApp.h"

#include <Studio/StudioFeature.h>
#include <Studio/StudioMainWindow.h>

#include <UIPlatform/API/service/UIPlatform.h>

#include <memory>

namespace hometest {

class HomeStudioWindowApp : public HomeTestApp {
public:
    using HomeTestApp::HomeTestApp;
    std::shared_ptr<kvon::uiplatform::studio::StudioFeature> feature;

protected:
    kvon::KvonMainWindow* MainWindowFactory() override
    {
        feature = std::make_shared<kvon::uiplatform::studio::StudioFeature>();
        kvon::uiplatform::service::UIPlatform::Instance().registerFeature(feature);
        return feature->mainWindow();
    }
};

} // namespace hometest
