#pragma once

// The sample maker's "Small" model, made once per test process and copied
// into each test's own folder: the maker costs about two CPU seconds under
// the sanitizers, a copy a few milliseconds, and every test still edits a
// model no other test has touched.

#include "common/FolderCopy.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Styles/parametric/ParametricInstanceManager.h>
#include <Styles/parametric/workers/WorkerProcess.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace water_test {

// Copies Small.sqlite and its Small.files folder into `folder`; false, with
// the reason, when the maker or a copy fails.
inline bool copySmallSample(const QString& folder, QString& error)
{
    static QTemporaryDir made;
    static QString madeError = [] {
        if (!made.isValid())
            return QStringLiteral("no temporary folder for the sample");
        QProcess maker;
        maker.start(QStringLiteral(ORIV_SAMPLE_MAKER), QStringList{made.path(), QStringLiteral("Small")});
        if (!maker.waitForFinished(120000))
            return QStringLiteral("the sample maker did not finish");
        if (maker.exitStatus() != QProcess::NormalExit || maker.exitCode() != 0)
            return QStringLiteral("the sample maker failed: ") + QString::fromLocal8Bit(maker.readAllStandardError());
        return QString();
    }();
    if (!madeError.isEmpty()) {
        error = madeError;
        return false;
    }
    QString failed;
    if (!oriv::test::copyFolderContents(made.path(), folder, &failed)) {
        error = QStringLiteral("cannot copy the sample to ") + failed;
        return false;
    }
    return true;
}

// Points the part generator at the one built beside the tests, so that parts
// get their reference points, on a fresh worker pool.
inline void useBuiltPartGenerator()
{
    const QString tests = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    kvon::WorkerProcess::SetGeneratorFolder((tests + QStringLiteral("/../bin/ParametricGenerator")).toStdWString());
    kvon::ParametricInstanceManager::clearWorkerPool();
}

// The built part generator, the shipped local library on top of the content
// manager (the top it replaced in `previousTop`, for the tear-down) and the
// model at `dbPath` opened; null when the model does not open.
inline std::shared_ptr<kvon::api::CoreModel> openWithShippedParts(
    const QString& dbPath, kvon::api::CoreModelManager& models, kvon::DatabaseUpgradeJournal& journal,
    std::shared_ptr<ContentManagement::ContentLibrary>& previousTop)
{
    useBuiltPartGenerator();
    previousTop = ContentManagement::ContentManager::Instance().top();
    ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
        QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
    return models.openCityModel(dbPath.toStdWString(), journal);
}

} // namespace water_test
