#pragma once

// Shared by the service tests: features and states that record what they
// are told, and a fixture that owns a resource folder and never leaves an
// instance of the service behind.

#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/UIPlatformFeature.h>
#include <UIPlatform/API/service/IUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace oriv::test::service {

using Events = std::vector<std::string>;

// A root context that lists the objects hung on it, so that a search from
// the root can reach them.
class HoldingContext : public kvon::uiplatform::widget::UIContext {
public:
    explicit HoldingContext(kvon::uiplatform::service::UIPlatformFeature* feature)
        : UIContext(feature)
    {
    }
    std::vector<std::shared_ptr<UIObject>> getChildObjects() const override { return children; }

    std::vector<std::shared_ptr<UIObject>> children;
};

// Writes "<name>:<notification>" for each notification it gets.
class RecordingFeature : public kvon::uiplatform::service::UIPlatformFeature {
public:
    RecordingFeature(const std::string& name, Events* events)
        : UIPlatformFeature(name)
        , m_events(events)
        , m_root(std::make_shared<HoldingContext>(this))
    {
    }

    std::shared_ptr<kvon::uiplatform::widget::UIContext> getRoot() const override { return m_root; }
    HoldingContext& root() const { return *m_root; }

    using UIPlatformFeature::FindObject;

    bool platformWasUpWhenUnloading = true;

protected:
    void onLoaded() override { record("loaded"); }
    void onUnloading() override
    {
        platformWasUpWhenUnloading = kvon::uiplatform::service::UIPlatform::IsInitialized();
        record("unloading");
    }
    void onUnloaded() override { record("unloaded"); }
    void onWillForcedUnloaded() override { record("forced"); }

private:
    void record(const char* what)
    {
        if (m_events)
            m_events->push_back(getName() + ":" + what);
    }

    Events* m_events;
    std::shared_ptr<HoldingContext> m_root;
};

// A state that may refuse, and records its calls as "<name>.<call>".
class RecordingState : public kvon::uiplatform::service::IUIState {
public:
    RecordingState(std::string name, Events* events)
        : m_name(std::move(name))
        , m_events(events)
    {
    }

    std::string getName() const override { return m_name; }
    bool onEntering() override { return record("entering", refuseEntering); }
    void onEntered() override { record("entered", false); }
    bool onLeaving() override { return record("leaving", refuseLeaving); }
    void onLeft() override { record("left", false); }

    bool refuseEntering = false;
    bool refuseLeaving = false;

private:
    bool record(const char* what, bool refuse)
    {
        if (m_events)
            m_events->push_back(m_name + "." + what);
        return !refuse;
    }

    std::string m_name;
    Events* m_events;
};

// Owns a resource folder; shuts down whatever instance a test left.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        ASSERT_TRUE(m_resources.isValid());
        ASSERT_FALSE(kvon::uiplatform::service::UIPlatform::IsInitialized());
    }
    void TearDown() override
    {
        if (kvon::uiplatform::service::UIPlatform::IsInitialized())
            kvon::uiplatform::service::UIPlatform::Shutdown();
    }

    std::wstring resources() const { return m_resources.path().toStdWString(); }

    void writeResource(const QString& name, const QByteArray& content) const
    {
        const QString file = m_resources.filePath(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content), content.size());
    }

    static void initialize(const std::wstring& path, QSettings* settings = nullptr, bool scripting = false)
    {
        kvon::uiplatform::service::UIPlatform::Initialize(path, settings, true, scripting);
    }

private:
    QTemporaryDir m_resources;
};

} // namespace oriv::test::service
