#pragma once

// The shipped road design standards in a resource folder of the test's own,
// the application's resource folder while this lives.

#include <Framework/KvonApplication.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace dgstandards {

class ShippedStandardsFolder {
public:
    ShippedStandardsFolder()
    {
        const QDir shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards"));
        const QDir target(m_folder.path() + QStringLiteral("/Standards"));
        EXPECT_TRUE(target.mkpath(QStringLiteral(".")));
        for (const QString& name : shipped.entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(shipped.filePath(name), target.filePath(name)));
        kvon::KvonApplication* app = kvon::KvonApplication::Instance();
        m_before = app ? app->GetResourceDataPath() : QString();
        m_set = app && app->SetResourceDataPath(m_folder.path());
        EXPECT_TRUE(m_set);
    }
    ~ShippedStandardsFolder()
    {
        if (m_set)
            kvon::KvonApplication::Instance()->SetResourceDataPath(m_before);
    }
    ShippedStandardsFolder(const ShippedStandardsFolder&) = delete;
    ShippedStandardsFolder& operator=(const ShippedStandardsFolder&) = delete;

    bool ready() const { return m_set; }

private:
    QTemporaryDir m_folder;
    QString m_before;
    bool m_set = false;
};

} // namespace dgstandards
