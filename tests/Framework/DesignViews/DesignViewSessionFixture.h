#pragma once

// The design-view module inside a test application: the test writes the
// presets its resource folder ships, the UI platform keeps its user settings
// in a file of the test, and every model session makes the module.

#include "Framework/KvonApplication/TestKvonApp.h"

#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModelSession.h>

#include <UIPlatform/API/service/UIPlatform.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace dvtest {

inline void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class DesignViewSessionTest : public kapptest::KvonAppTest {
protected:
    // Writes the presets into `views`, the application's "Views" folder.
    virtual void writePresets(const QString& views) = 0;

    void SetUp() override
    {
        kapptest::KvonAppTest::SetUp();
        loadedApp();
        resources = kvon::KvonApplication::Instance()->GetResourceDataPath();
        writePresets(resources + "/Views");
        settings = std::make_unique<QSettings>(settingsDir.path() + "/ui.ini", QSettings::IniFormat);
        kvon::uiplatform::service::UIPlatform::Initialize(resources.toStdWString(), settings.get(), true, false);
        const char* name = kvon::KvonModelSession::RegisterModuleFactory(
            [] { return kvon::DesignViewModule::Create(); }, nullptr, {});
        ASSERT_NE(name, nullptr);
        factory = name;
    }
    void TearDown() override
    {
        close();
        kvon::KvonModelSession::UnregisterModuleFactory(factory.c_str());
        kvon::uiplatform::service::UIPlatform::Shutdown();
        settings.reset();
        kapptest::KvonAppTest::TearDown();
    }
    kvon::DesignViewModule* open()
    {
        session = std::make_shared<kvon::KvonModelSession>(nullptr);
        EXPECT_TRUE(session->beginSession());
        return kvon::DesignViewModule::Get();
    }
    void close()
    {
        if (session)
            session->endSession();
        session.reset();
    }

    QString resources;
    QTemporaryDir settingsDir;
    std::unique_ptr<QSettings> settings;
    std::shared_ptr<kvon::KvonModelSession> session;
    std::string factory;
};

} // namespace dvtest
