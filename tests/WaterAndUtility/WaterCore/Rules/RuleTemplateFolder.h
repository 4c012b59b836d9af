#pragma once

// A resource folder of its own for rule tests: templates written into its
// "Standards/Drainage", or the shipped ones copied there.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace water_test {

class RuleTemplateFolder {
public:
    RuleTemplateFolder() { QDir(m_dir.path()).mkpath(QStringLiteral("Standards/Drainage")); }

    bool write(const QString& name, const QByteArray& json) const
    {
        QFile file(m_dir.filePath(QStringLiteral("Standards/Drainage/") + name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(json) == json.size();
    }
    bool copyShipped(const QString& name) const
    {
        return QFile::copy(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/Drainage/") + name,
                           m_dir.filePath(QStringLiteral("Standards/Drainage/") + name));
    }
    std::wstring path() const { return m_dir.path().toStdWString(); }

private:
    QTemporaryDir m_dir;
};

inline std::wstring shippedResources()
{
    return QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
}

} // namespace water_test
