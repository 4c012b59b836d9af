// The main window's copy of a model before it is upgraded: the dialog it
// proposes, and what a cancel, a successful and a failed copy leave behind.

#include "StudioDocumentFixture.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/RollbackUpgrade.h>
#include <Oriv_Platform/Files/File.h>
#include <Studio/SaveAsCityDialog.h>
#include <Studio/StudioMainWindow.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using studiodoctest::StudioDocumentFixture;

class StudioMainWindowModelCopyTest : public StudioDocumentFixture {
protected:
    // What the copy dialog showed.
    struct Seen {
        bool shown = false;
        QString name;
        QString location;
        QString title;
        QString okText;
    };

    // Runs GetModelCopy; the dialog, once it shows, is recorded and closed
    // with the button of that name.
    int copyWith(const QString& source, const char* button, QString& copyPath,
                 kvon::DatabaseUpgradeJournal& copyJournal, Seen& seen)
    {
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<kvon::SaveAsCityDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            seen.shown = true;
            seen.name = dialog->name();
            seen.location = dialog->location();
            seen.title = dialog->windowTitle();
            seen.okText = dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->text();
            dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        poll.start();
        return window->GetModelCopy(source, copyPath, copyJournal);
    }

    QStringList entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(StudioMainWindowModelCopyTest, TheDialogProposesACopyBesideTheSourceAndCancelWritesNothing)
{
    oriv::test::SampleModelDir road(QStringLiteral("road"));
    ASSERT_TRUE(road.created) << road.error.toStdString();
    const QStringList before = entries(road.dir.path());

    QString copyPath;
    Seen seen;
    EXPECT_EQ(copyWith(QString::fromStdWString(road.dbPath), "btnCancel", copyPath, journal, seen), 1);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.name, QStringLiteral("road (copy)"));
    EXPECT_EQ(seen.location, road.dir.path() + QLatin1Char('/'));
    EXPECT_EQ(seen.title, QStringLiteral("Copy Model"));
    EXPECT_EQ(seen.okText, QStringLiteral("Copy"));
    EXPECT_TRUE(copyPath.isEmpty());
    EXPECT_EQ(entries(road.dir.path()), before);
}

TEST_F(StudioMainWindowModelCopyTest, ASuccessfulCopyReturnsZeroAndTheCopyOpensAsAModel)
{
    oriv::test::SampleModelDir road(QStringLiteral("road"));
    ASSERT_TRUE(road.created) << road.error.toStdString();

    QString copyPath;
    Seen seen;
    ASSERT_EQ(copyWith(QString::fromStdWString(road.dbPath), "btnOk", copyPath, journal, seen), 0);
    EXPECT_EQ(copyPath, road.dir.path() + QStringLiteral("/road (copy).sqlite"));
    EXPECT_TRUE(kvon::File::Equals(app->GetUserSaveAsPath().toStdWString(), road.dir.path().toStdWString()));

    QString error;
    std::unique_ptr<kvon::Database> original = road.open();
    std::unique_ptr<kvon::Database> copy = kvon::Database::Open(copyPath.toStdWString(), &error);
    ASSERT_TRUE(copy) << error.toStdString();
    const kvon::ClassID buildings = copy->GetClassID(L"Building");
    EXPECT_EQ(kvon::CityObject(copy.get(), buildings).queryCount(),
              kvon::CityObject(original.get(), original->GetClassID(L"Building")).queryCount());
}

TEST_F(StudioMainWindowModelCopyTest, AFailedCopyReturnsMinusOneRemovesTheTargetAndDropsTheRollback)
{
    // A source that is no database: the copy fails after the dialog.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString source = folder.filePath(QStringLiteral("road.sqlite"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();

    // The journal holds a rollback point of another model that was changed
    // since: the failed copy never touched that model, so nothing is put back.
    oriv::test::SampleModelDir upgraded(QStringLiteral("Upgraded"));
    ASSERT_TRUE(upgraded.created) << upgraded.error.toStdString();
    kvon::DatabaseUpgradeJournal copyJournal;
    copyJournal.upgradeInPlace = true;
    copyJournal.featuresModified = true;
    copyJournal.setSourceVersion(kvon::DbVersion(14, 0, 0), upgraded.dbPath);
    ASSERT_NE(copyJournal.rollback, nullptr);
    {
        std::unique_ptr<kvon::Database> db = upgraded.open();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->SetMetaValue("Description", L"changed after the backup"));
    }
    kvon::Database::CloseAllFreeConnections(upgraded.dbPath.c_str());

    QString copyPath;
    Seen seen;
    EXPECT_EQ(copyWith(source, "btnOk", copyPath, copyJournal, seen), -1);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(copyPath, folder.filePath(QStringLiteral("road (copy).sqlite")));
    EXPECT_FALSE(QFileInfo::exists(copyPath));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("road (copy).files"))));
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("road.sqlite")});

    EXPECT_EQ(copyJournal.rollback, nullptr);
    EXPECT_FALSE(copyJournal.upgradeInPlace);
    EXPECT_FALSE(copyJournal.featuresModified);
    EXPECT_EQ(copyJournal.sourceVersion, kvon::DbVersion());
    std::unique_ptr<kvon::Database> db = upgraded.open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->GetMetaValue("Description"), L"changed after the backup");
}

TEST_F(StudioMainWindowModelCopyTest, AnEmptySourceIsRefusedWithoutAsking)
{
    QString copyPath;
    Seen seen;
    EXPECT_EQ(copyWith(QString(), "btnCancel", copyPath, journal, seen), -1);
    EXPECT_FALSE(seen.shown);
}

} // namespace

namespace {

TEST_F(StudioMainWindowModelCopyTest, DuplicateCopiesTheOpenModelWithTheNewDescriptionAndOpensTheCopy)
{
    window->show();
    oriv::test::SampleModelDir city;
    ASSERT_TRUE(city.created) << city.error.toStdString();
    ASSERT_NE(app->OpenDocument(QString::fromStdWString(city.dbPath), false, false, false, nullptr), nullptr);

    // The size question, then the dialog; the first run says No.
    QString question;
    bool answerYes = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            box->button(answerYes ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (auto* dialog = qobject_cast<kvon::SaveAsCityDialog*>(modal)) {
            dialog->setName(QStringLiteral("Twin"));
            dialog->setDescription(QStringLiteral("  the twin  "));
            dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        }
    });
    poll.start();

    const QStringList before = entries(city.dir.path());
    window->ShowFileSaveAs();
    EXPECT_TRUE(question.startsWith(QStringLiteral("Saving this model requires "))) << question.toStdString();
    EXPECT_EQ(entries(city.dir.path()), before) << "No copies nothing";

    answerYes = true;
    window->ShowFileSaveAs();
    poll.stop();
    const QString twin = city.dir.filePath(QStringLiteral("Twin.sqlite"));
    ASSERT_TRUE(QFileInfo(twin).isFile());
    ASSERT_NE(app->ActiveDocument(), nullptr);
    ASSERT_NE(app->ActiveDocument()->Model(), nullptr);
    EXPECT_TRUE(app->IsActiveDocument(twin));
    EXPECT_EQ(app->ActiveDocument()->Model()->Description(), QStringLiteral("the twin"));
    EXPECT_TRUE(kvon::File::Equals(app->GetUserSaveAsPath().toStdWString(), city.dir.path().toStdWString()));

    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
