// The save-as dialog: the folder chooser's nesting limit, the normalised
// location, the checks made when the user saves, the model list and the keys
// that only leave a text field.

#include "StudioWindowTestApp.h"

#include <common/SampleModelDir.h>

#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/Files/File.h>
#include <Studio/SaveAsCityDialog.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

using kvon::SaveAsCityDialog;

// Hands the next modal window to `act` as soon as it shows; stops looking
// when it goes out of scope, so a run that shows none is not left waiting.
class SaveAsNextModal {
public:
    explicit SaveAsNextModal(std::function<void(QWidget*)> act)
        : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_timer.stop();
                ++seen;
                m_act(modal);
            }
        });
        m_timer.start();
    }

    int seen = 0;

private:
    std::function<void(QWidget*)> m_act;
    QTimer m_timer;
};

// What the dialog's message box said, and the label of its only button.
struct SaveAsBox {
    bool shown = false;
    QString text;
    QString button;
};

SaveAsBox saveAsAcceptAndCloseBox(SaveAsCityDialog& dialog)
{
    SaveAsBox box;
    SaveAsNextModal closer([&box](QWidget* modal) {
        box.shown = true;
        if (QLabel* label = modal->findChild<QLabel*>(QStringLiteral("m_Text")))
            box.text = label->text();
        QPushButton* ok = modal->findChild<QPushButton*>(QStringLiteral("m_pushButtonOK"));
        if (ok) {
            box.button = ok->text();
            ok->click();
        } else {
            modal->hide();
        }
    });
    dialog.accept();
    return box;
}

QString saveAsNested(const QString& separator, int count)
{
    QString path = QStringLiteral("C:");
    for (int i = 0; i < count; ++i)
        path += separator + QStringLiteral("d%1").arg(i);
    return path;
}

class SaveAsCityDialogTest : public studiotest::StudioWindowFixture {
protected:
    void SetUp() override
    {
        StudioWindowFixture::SetUp();
        ASSERT_TRUE(root.isValid());
        models = root.filePath(QStringLiteral("models"));
        ASSERT_TRUE(QDir().mkpath(models));
        QString error;
        ASSERT_TRUE(kvon::CreateSampleModel(models, QStringLiteral("City"), &error)) << error.toStdString();
        cache = root.filePath(QStringLiteral("cache"));
        ASSERT_TRUE(QDir().mkpath(cache));
        app->UserSettings()->setValue(QStringLiteral("CloudModelStoragePath"), cache);
        ASSERT_TRUE(app->GetCoreModelManager()->setModelStorageFolder(cache.toStdWString()));
    }

    QLineEdit* field(SaveAsCityDialog& dialog, const char* name)
    {
        return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    }

    QTemporaryDir root;
    QString models;
    QString cache;
};

TEST_F(SaveAsCityDialogTest, AChosenFolderWithMoreThanTwelveSeparatorsIsRefused)
{
    struct Case {
        QString answer;
        QString result;
    };
    const Case cases[] = {
        {saveAsNested(QStringLiteral("/"), 12), saveAsNested(QStringLiteral("/"), 12)},
        {saveAsNested(QStringLiteral("\\"), 12), saveAsNested(QStringLiteral("/"), 12)},
        {saveAsNested(QStringLiteral("/"), 13), QString()},
        {saveAsNested(QStringLiteral("\\"), 13), QString()},
    };
    for (const Case& c : cases) {
        QString title, text;
        SaveAsNextModal closer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(SaveAsCityDialog::CheckFolderNesting(nullptr, c.answer), c.result) << c.answer.toStdString();
        if (c.result.isEmpty()) {
            EXPECT_EQ(title, QStringLiteral("Folder too nested"));
            EXPECT_TRUE(text.startsWith(QStringLiteral("The given folder is too nested in the file system.\n")));
        } else {
            EXPECT_EQ(closer.seen, 0) << "no box for an accepted folder";
        }
    }
}

TEST_F(SaveAsCityDialogTest, TheLocationIsAbsoluteAndEndsWithASeparator)
{
    SaveAsCityDialog dialog(models + QStringLiteral("/City.sqlite"), nullptr, QString(), QString());
    const struct {
        QString typed;
        QString location;
    } cases[] = {
        {models, models + QLatin1Char('/')},
        {models + QLatin1Char('/'), models + QLatin1Char('/')},
        {models + QLatin1Char('\\'), models + QLatin1Char('/')},
        {QStringLiteral("  ") + models + QStringLiteral("  "), models + QLatin1Char('/')},
        {QStringLiteral("relative"), QDir::currentPath() + QStringLiteral("/relative/")},
    };
    for (const auto& c : cases) {
        field(dialog, "leLocation")->setText(c.typed);
        EXPECT_EQ(dialog.location(), c.location) << c.typed.toStdString();
    }
}

TEST_F(SaveAsCityDialogTest, SavingChecksTheChoiceAndSaysWhyItIsRefused)
{
    QString invalidReason;
    ASSERT_FALSE(kvon::KvonModel::IsValidModelName(QStringLiteral("a|b"), invalidReason));
    const QString fresh = root.filePath(QStringLiteral("new/deeper"));
    const struct {
        const char* what;
        QString location;
        QString name;
        QString message; // empty: accepted
    } cases[] = {
        {"blank location, checked first", QStringLiteral("   "), QStringLiteral("a|b"),
         QStringLiteral("Missing location.")},
        {"the cloud cache", cache, QStringLiteral("Fresh"),
         QStringLiteral("You've selected the cloud model cache location. Select a different location.")},
        {"below the cloud cache", cache + QStringLiteral("/sub"), QStringLiteral("Fresh"),
         QStringLiteral("You've selected the cloud model cache location. Select a different location.")},
        {"a file in the way", models + QStringLiteral("/City.sqlite"), QStringLiteral("Fresh"),
         QStringLiteral("Location can't be accessed.")},
        {"an invalid name", models, QStringLiteral("a|b"), QStringLiteral("Invalid model name:\n") + invalidReason},
        {"an existing model, not locked", models, QStringLiteral("City"),
         QStringLiteral("A model with the specified name already exists.\nPlease use a different name.")},
        {"a missing folder is made", fresh, QStringLiteral("Fresh"), QString()},
    };
    for (const auto& c : cases) {
        SaveAsCityDialog dialog(models + QStringLiteral("/City.sqlite"), nullptr, QStringLiteral("Copy Model"),
                                QStringLiteral("Copy"));
        field(dialog, "leLocation")->setText(c.location);
        dialog.setName(c.name);
        const SaveAsBox box = saveAsAcceptAndCloseBox(dialog);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(box.shown) << c.what << ": " << box.text.toStdString();
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
        } else {
            EXPECT_TRUE(box.shown) << c.what;
            EXPECT_EQ(box.text, c.message) << c.what;
            EXPECT_EQ(box.button, QStringLiteral("Close")) << c.what;
            EXPECT_NE(dialog.result(), QDialog::Accepted) << c.what;
        }
    }
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    EXPECT_FALSE(QFileInfo::exists(cache + QStringLiteral("/sub"))) << "a refused folder is not made";
}

TEST_F(SaveAsCityDialogTest, TheModelListShowsEachReadableModelWithPlaceholders)
{
    QString error;
    ASSERT_TRUE(kvon::CreateSampleModel(models, QStringLiteral("Plain"), &error)) << error.toStdString();
    const QString plainPath = models + QStringLiteral("/Plain.sqlite");
    const QString cityPath = models + QStringLiteral("/City.sqlite");
    {
        std::unique_ptr<kvon::Database> plain = kvon::Database::Open(plainPath.toStdWString(), &error);
        ASSERT_TRUE(plain) << error.toStdString();
        plain->RemoveMetaValue("Description");
        plain->RemoveMetaValue("UserCS");
        std::unique_ptr<kvon::Database> city = kvon::Database::Open(cityPath.toStdWString(), &error);
        ASSERT_TRUE(city) << error.toStdString();
        ASSERT_TRUE(city->SetMetaValue("Description", L"Main street"));
        ASSERT_TRUE(city->SetMetaValue("UserCS", L"LL84"));
    }
    kvon::Database::CloseAllFreeConnections(nullptr);
    QFile broken(models + QStringLiteral("/Broken.sqlite"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a database");
    broken.close();

    SaveAsCityDialog dialog(cityPath, nullptr, QString(), QString());
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("twModels"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2) << "the unreadable file is skipped";
    const QStringList city = {QStringLiteral("City"), QStringLiteral("Main street"), QStringLiteral("LL84"), cityPath};
    const QStringList plain = {QStringLiteral("Plain"), QStringLiteral("<empty>"), QStringLiteral("<not set>"),
                               plainPath};
    for (int row = 0; row < 2; ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        const QStringList& expected = row == 0 ? city : plain;
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(item->text(column), expected[column]) << row << "," << column;
            EXPECT_EQ(item->toolTip(column), expected[column]);
        }
    }

    // Typing clears the list; confirming the folder fills it again.
    QLineEdit* location = field(dialog, "leLocation");
    location->setText(root.path());
    EXPECT_EQ(list->topLevelItemCount(), 0);
    location->setText(models);
    Q_EMIT location->editingFinished();
    EXPECT_EQ(list->topLevelItemCount(), 2);
}

TEST_F(SaveAsCityDialogTest, TheTwoVariantsTakeNameFolderAndDescriptionFromTheirSource)
{
    SaveAsCityDialog fromPath(models + QStringLiteral("/City.sqlite"), nullptr, QStringLiteral("Copy Model"),
                              QStringLiteral("Copy"));
    EXPECT_EQ(fromPath.name(), QStringLiteral("City"));
    EXPECT_EQ(fromPath.location(), models + QLatin1Char('/'));
    EXPECT_EQ(fromPath.windowTitle(), QStringLiteral("Copy Model"));
    EXPECT_EQ(fromPath.findChild<QPushButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("Copy"));
    EXPECT_TRUE(fromPath.findChild<QWidget*>(QStringLiteral("frmDescription"))->isHidden());

    // A model in the cloud cache starts at the user's data folder.
    QString error;
    ASSERT_TRUE(kvon::CreateSampleModel(cache, QStringLiteral("Cached"), &error)) << error.toStdString();
    SaveAsCityDialog cached(cache + QStringLiteral("/Cached.sqlite"), nullptr, QString(), QString());
    EXPECT_EQ(cached.location(), QString::fromStdWString(kvon::File::NormalizedPathString(
                                     app->GetUserDataPath().toStdWString(), true)));
    EXPECT_EQ(cached.windowTitle(), QStringLiteral("Save As"));

    {
        std::unique_ptr<kvon::Database> db =
            kvon::Database::Open((models + QStringLiteral("/City.sqlite")).toStdWString(), &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->SetMetaValue("Description", L"Main street"));
    }
    kvon::DatabaseUpgradeJournal journal;
    auto model = std::make_shared<kvon::KvonModel>();
    ASSERT_TRUE(model->open((models + QStringLiteral("/City.sqlite")).toStdWString(), L"", L"", journal, L""));
    SaveAsCityDialog fromModel(model.get(), nullptr, QStringLiteral("Duplicate"), QStringLiteral("Duplicate"));
    EXPECT_EQ(fromModel.name(), QStringLiteral("City"));
    EXPECT_EQ(fromModel.description(), QStringLiteral("Main street"));
    EXPECT_EQ(fromModel.location(), models + QLatin1Char('/'));
    EXPECT_FALSE(fromModel.findChild<QWidget*>(QStringLiteral("frmDescription"))->isHidden());
}

TEST_F(SaveAsCityDialogTest, ReturnAndEscapeInATextFieldOnlyLeaveTheField)
{
    SaveAsCityDialog dialog(models + QStringLiteral("/City.sqlite"), nullptr, QString(), QString());
    dialog.setName(QStringLiteral("Fresh"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(oriv::test::waitFor([&] { return QApplication::activeWindow() == &dialog; }));

    QLineEdit* name = field(dialog, "leName");
    name->setFocus();
    ASSERT_TRUE(oriv::test::waitFor([&] { return name->hasFocus(); }));
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()) << "Escape in a field does not close the dialog";
    EXPECT_FALSE(name->hasFocus());

    name->setFocus();
    ASSERT_TRUE(oriv::test::waitFor([&] { return name->hasFocus(); }));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(name->hasFocus());

    // Nothing has the focus now: the second Return saves.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
