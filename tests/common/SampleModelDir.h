#pragma once

// The store's sample model in a temporary folder, for suites that link
// Oriv_Data.

#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace oriv::test {

struct SampleModelDir {
    QTemporaryDir dir;
    std::wstring dbPath;
    QString error;
    bool created = false;

    explicit SampleModelDir(const QString& name = QStringLiteral("City"))
    {
        created = dir.isValid() && kvon::CreateSampleModel(dir.path(), name, &error);
        dbPath = (dir.path() + QLatin1Char('/') + name + QStringLiteral(".sqlite")).toStdWString();
    }
    std::wstring filesPath() const { return dbPath.substr(0, dbPath.size() - 7) + L".files/"; }

    // Opens the database; null (with `error` set) when it does not open.
    std::unique_ptr<kvon::Database> open() { return kvon::Database::Open(dbPath, &error); }
};

} // namespace oriv::test
