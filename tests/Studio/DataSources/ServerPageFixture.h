#pragma once

// What the suites that start a database server of their own share: a
// temporary folder the server may write (given to the user "nobody" when
// the tests run as root, since the servers refuse root), the server's
// programs run in it, and a fixture with a model made by New Model and the
// steps a user takes on a server page of Connect to Data Source.

#include "../StudioDocumentFixture.h"
#include "DataSourceExplorerFixture.h"

#include "../../common/HangWatchdog.h"

#include <Framework/KvonApplication.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/NewModelConfig.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Studio/DataSources/ConnectDataSourceDlg.h>
#include <Studio/DataSources/ServerConnectionWidget.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace servertest {

using kvon::api::DataImportConfig;
using kvon::api::FdoDataImportConfig;

// The server's folder and its programs, run as "nobody" when we are root.
class ServerFolder {
public:
    bool prepare(QString& why)
    {
        if (!m_dir.isValid()) {
            why = QStringLiteral("no temporary folder");
            return false;
        }
        if (::geteuid() == 0) {
            if (!giveAway(m_dir.path())) {
                why = QStringLiteral("running as root, and the folder cannot be given to the user 'nobody'");
                return false;
            }
            m_runAs = QStringLiteral("nobody");
        }
        return true;
    }

    // A file the server's user may read.
    bool write(const QString& name, const QByteArray& bytes, QString& why)
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0) {
            why = QStringLiteral("cannot write ") + name;
            return false;
        }
        file.close();
        if (!m_runAs.isEmpty() && !giveAway(file.fileName())) {
            why = QStringLiteral("cannot give ") + name + QStringLiteral(" to 'nobody'");
            return false;
        }
        return true;
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString path() const { return m_dir.path(); }

    // Runs the server's program to its end.
    bool run(const QString& program, QStringList arguments, QString& why) const
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        start(process, program, std::move(arguments));
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            why = QFileInfo(program).fileName() + QStringLiteral(" failed: ")
                  + QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        return true;
    }

    void start(QProcess& process, QString program, QStringList arguments) const
    {
        if (!m_runAs.isEmpty()) {
            arguments = QStringList{QStringLiteral("-u"), m_runAs, QStringLiteral("--"), program} + arguments;
            program = QStringLiteral("runuser");
        }
        process.start(program, arguments);
    }

    // Runs `statements` in the started client `session` (one SQL session
    // reading its standard input), then waits until it has done them; the
    // session keeps its locks while it stays open.
    static bool hold(QProcess& session, const QString& statements, QString& why)
    {
        session.write((statements + QStringLiteral("\nSELECT 'held';\n")).toUtf8());
        QByteArray said;
        while (!said.contains("held") && session.waitForReadyRead(60000))
            said += session.readAllStandardOutput();
        if (!said.contains("held"))
            why = QStringLiteral("the session did not start: ") + QString::fromLocal8Bit(session.readAllStandardError());
        return said.contains("held");
    }

    // A port nothing listens on now.
    static quint16 freePort()
    {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }

private:
    static bool giveAway(const QString& path)
    {
        const passwd* nobody = ::getpwnam("nobody");
        return nobody && ::chown(path.toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) == 0;
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/oriv-db-XXXXXX")};
    QString m_runAs;
};

// A model made by New Model (UTM 33N) in the test window. The test is
// skipped when the server's packages are missing (`skipWhy()`), and fails
// when an installed server did not start (`failWhy()`).
class ServerPageFixture : public studiodoctest::StudioDocumentFixture {
protected:
    virtual QString skipWhy() const = 0;
    virtual QString failWhy() const = 0;

    void SetUp() override
    {
        if (!skipWhy().isEmpty())
            GTEST_SKIP() << skipWhy().toStdString();
        ASSERT_TRUE(failWhy().isEmpty()) << failWhy().toStdString();
        StudioDocumentFixture::SetUp();
        window->show();
        ASSERT_TRUE(files.isValid());
        modelPath = files.filePath(QStringLiteral("Fresh.sqlite"));
        kvon::api::NewModelConfig config;
        config.name = L"Fresh";
        config.databaseCS = L"EPSG:32633";
        ASSERT_TRUE(app->NewCityModel(config, modelPath));
        ASSERT_NE(app->OpenDocument(modelPath, false, false, false, nullptr), nullptr);
        model = app->GetActiveModel();
        ASSERT_NE(model, nullptr);
        kvon::ConnectDataSourceDlg::s_lastConnectionType = -1;
    }

    void TearDown() override
    {
        if (app && app->ActiveDocument())
            app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (skipWhy().isEmpty() && failWhy().isEmpty())
            StudioDocumentFixture::TearDown();
    }

    // Logs in on the dialog's page of that server kind as a user would; the
    // login's message, when one shows, goes to `said`.
    kvon::ServerConnectionWidget* logIn(kvon::ConnectDataSourceDlg& dialog, const QString& kind, const QString& server,
                                        const QString& user, const QString& password, QString* said = nullptr,
                                        bool remember = false)
    {
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("comboConnectionType"));
        const int row = types->findText(kind);
        EXPECT_GE(row, 0) << kind.toStdString();
        types->setCurrentIndex(row);
        auto* page = qobject_cast<kvon::ServerConnectionWidget*>(
            dialog.findChild<QStackedWidget*>(QStringLiteral("swConn"))->currentWidget());
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        page->findChild<QComboBox*>(QStringLiteral("serviceCombo"))->setEditText(server);
        page->findChild<QComboBox*>(QStringLiteral("userNameComboBox"))->setEditText(user);
        page->findChild<QLineEdit*>(QStringLiteral("passwordLineEdit"))->setText(password);
        page->findChild<QCheckBox*>(QStringLiteral("rememberCheckBox"))->setChecked(remember);
        QString text;
        datasourcetest::ModalAnswer<QMessageBox> answer([&text](QMessageBox& box) {
            text = box.text() + QLatin1Char('|') + box.informativeText();
            box.accept();
        });
        page->findChild<QPushButton*>(QStringLiteral("loginButton"))->click();
        if (said)
            *said = text;
        return page;
    }

    std::vector<std::shared_ptr<DataImportConfig>> connect(kvon::ConnectDataSourceDlg& dialog, QString* said = nullptr)
    {
        std::vector<std::shared_ptr<DataImportConfig>> configs;
        QString text;
        datasourcetest::ModalAnswer<QMessageBox> answer([&text](QMessageBox& box) {
            text = box.text() + QLatin1Char('|') + box.informativeText();
            box.accept();
        });
        dialog.connectToSource([&configs](const std::shared_ptr<DataImportConfig>& config) {
            configs.push_back(config);
            return true;
        });
        if (said)
            *said = text;
        return configs;
    }

    // Imports `source` on a thread of its own, as the explorer's task does,
    // while another session holds its table locked: with `cancel`, the
    // import's progress is cancelled once `waiting()` says that its
    // statement waits for the lock. The import's reason when it fails.
    QString importLocked(const std::shared_ptr<FdoDataImportConfig>& source, bool cancel,
                         const std::function<bool()>& waiting)
    {
        oriv::test::HangWatchdog watchdog(cancel ? "a cancelled import of a locked table" : "an import waiting on a lock");
        bool imported = true;
        std::thread importer([&] {
            kvon::BBox2d extent;
            uint64_t added = 0, updated = 0, removed = 0;
            imported = source->import(extent, added, updated, removed, false, true);
        });
        if (cancel) {
            while (!waiting())
                QThread::msleep(20);
            kvon::Progress::LockProgressInfo();
            for (kvon::Progress* entry : kvon::Progress::GetRootElements())
                if (entry->description() == L"Importing " + source->name)
                    entry->cancel();
            kvon::Progress::UnlockProgressInfo();
        }
        importer.join();
        EXPECT_FALSE(imported);
        return QString::fromStdWString(source->failedReason());
    }

    static std::shared_ptr<FdoDataImportConfig> table(const std::vector<std::shared_ptr<DataImportConfig>>& configs,
                                                      const std::wstring& name)
    {
        for (const auto& config : configs)
            if (config->name == name)
                return std::dynamic_pointer_cast<FdoDataImportConfig>(config);
        return nullptr;
    }

    int64_t buildings() const
    {
        kvon::CityObject building(model->Db(), L"Building");
        return building.queryCount(fdo::Expression());
    }

    // The height of the building of that name; NaN when there is none.
    double heightOf(const std::wstring& name) const
    {
        kvon::CityObject building(model->Db(), L"Building");
        if (!building.querySequential())
            return std::nan("");
        while (building.readNext())
            if (building.get(L"Name").AsString() == name)
                return building.get(L"Height").AsReal();
        return std::nan("");
    }

    // Every file of the model's folder and of the application's (settings,
    // log), as bytes.
    QByteArray storedBytes() const
    {
        QByteArray all;
        for (const QString& root : {files.path(), folder.path()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly))
                    all += file.readAll();
            }
        }
        app->UserSettings()->sync();
        QFile settings(app->UserSettings()->fileName());
        if (settings.open(QIODevice::ReadOnly))
            all += settings.readAll();
        return all;
    }

    QTemporaryDir files;
    QString modelPath;
    kvon::KvonModel* model = nullptr;
};

} // namespace servertest
