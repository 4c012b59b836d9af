#pragma once

// The sample maker's "Small" model, made once per test process and copied
// into each test's own folder: the maker costs about two CPU seconds under
// the sanitizers, a copy a few milliseconds, and every test still edits a
// model no other test has touched.

#include "common/FolderCopy.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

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

} // namespace water_test
