#pragma once

// Shared by the sun and sky tests: a running UI service on the shipped
// style sheets, and a model session whose design-view module is loaded (the
// panel takes the sky switch from it). The session's document and view are
// stand-ins: the design-view module does not touch them.

#include "UIPlatform/API/PanelTestSupport.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/KvonModelSession.h>

#include <Oriv_Application/ModuleMetaData.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sunskytest {

class UiPlatformFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        kvon::MainThreadImpl::Initialize();
        kvon::uiplatform::service::UIPlatform::Initialize(oriv::test::panels::shippedResources(), nullptr, true,
                                                          false);
    }
    void TearDown() override
    {
        endDesignViews();
        if (kvon::uiplatform::service::UIPlatform::IsInitialized())
            kvon::uiplatform::service::UIPlatform::Shutdown();
    }

    // Begins a model session with a design-view module of its own.
    void beginDesignViews()
    {
        const char* filed = kvon::KvonModelSession::RegisterModuleFactory(
            [] { return kvon::DesignViewModule::Create(); }, nullptr, {});
        ASSERT_NE(filed, nullptr);
        m_factory = filed;
        m_session = std::make_shared<kvon::KvonModelSession>(nullptr);
        ASSERT_TRUE(m_session->beginSession());
        ASSERT_NE(kvon::DesignViewModule::Get(), nullptr);
    }
    void endDesignViews()
    {
        if (m_session) {
            m_session->endSession();
            m_session.reset();
        }
        if (!m_factory.empty()) {
            kvon::KvonModelSession::UnregisterModuleFactory(m_factory.c_str());
            m_factory.clear();
        }
    }
    static std::shared_ptr<kvon::Platform::Properties::Property> skyEnabled()
    {
        return kvon::DesignViewModule::Get()->configModel()->skyEnabled();
    }

private:
    std::shared_ptr<kvon::KvonModelSession> m_session;
    std::string m_factory;
};

} // namespace sunskytest
