// Accepting the new-model dialog when a model of that name is already at
// the location: refused while it is in use, and a replacement that cannot
// delete the old model says so and keeps the dialog open; each refused entry
// stops the checks with its own message.

#include "DialogTestSupport.h"
#include "StudioDocumentFixture.h"

#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Studio/NewCityDialog.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class NewCityDialogAcceptanceTest : public studiodoctest::MainWindowDocumentFixture {
protected:
    // Presses OK and answers every box: Yes to a question, OK otherwise.
    QStringList pressOk(kvon::NewCityDialog& dialog)
    {
        QStringList titles;
        dialogtest::ModalWatch watch(
            [&titles](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    titles << box->windowTitle();
                    QAbstractButton* answer = box->button(QMessageBox::Yes);
                    (answer ? answer : box->button(QMessageBox::Ok))->click();
                }
            },
            &dialog);
        dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        QApplication::processEvents();
        return titles;
    }

    void fill(kvon::NewCityDialog& dialog, const QString& folder, const QString& name)
    {
        dialog.setName(name);
        dialog.setDataUri(folder);
        dialog.findChild<QLineEdit*>(QStringLiteral("lineEditCsDb"))->setText(QStringLiteral("EPSG:32633"));
    }
};

TEST_F(NewCityDialogAcceptanceTest, AModelInUseAtThatPathIsRefusedBeforeAnyQuestion)
{
    oriv::test::SampleModelDir existing(QStringLiteral("Busy"));
    ASSERT_TRUE(existing.created);
    kvon::DatabaseUpgradeJournal journal;
    // Opened through the model manager, which holds the model's lock.
    const std::shared_ptr<kvon::KvonModel> open =
        app->OpenCityModel(QString::fromStdWString(existing.dbPath), journal);
    ASSERT_TRUE(open);

    kvon::NewCityDialog dialog(window);
    dialog.show();
    fill(dialog, QFileInfo(QString::fromStdWString(existing.dbPath)).absolutePath(), QStringLiteral("Busy"));
    EXPECT_EQ(pressOk(dialog), QStringList{QStringLiteral("Model Name Already Exists")});
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(existing.dbPath)));
}

TEST_F(NewCityDialogAcceptanceTest, AReplacementThatCannotDeleteTheOldModelSaysSo)
{
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    // A folder where the database would be: it exists but is no model to delete.
    ASSERT_TRUE(QDir(target.path()).mkpath(QStringLiteral("Stuck.sqlite/inside")));

    kvon::NewCityDialog dialog(window);
    dialog.show();
    fill(dialog, target.path(), QStringLiteral("Stuck"));
    const QStringList titles = pressOk(dialog);
    ASSERT_EQ(titles.size(), 2) << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(titles.back(), QStringLiteral("Unable to Replace Model"));
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

// Each refused entry is said by its own box, and only the first one found:
// a missing folder is said even when the name is bad too.
TEST_F(NewCityDialogAcceptanceTest, CheckValuesStopsAtTheFirstFailingStepWithItsTitleAndText)
{
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    const QString missing = target.filePath(QStringLiteral("not/here"));
    const struct {
        QString folder;
        QString name;
        QString ucs; // empty: as filled
        QString db;
        QString schema;
        QString title;
        QString text;
        bool extent = false; // "Define Model Extent" ticked with nothing entered
    } cases[] = {
        {missing, QStringLiteral("a|b"), {}, QStringLiteral("EPSG:32633"), {}, QStringLiteral("Invalid Data URI"),
         QStringLiteral("Enter a valid path to an existing data directory.")},
        {target.path(), QStringLiteral("a|b"), QStringLiteral("nonsense"), QStringLiteral("EPSG:32633"), {},
         QStringLiteral("Invalid Model Name"), QStringLiteral("Enter a valid model name.")},
        {target.path(), QStringLiteral("Fine"), QStringLiteral("nonsense"), QStringLiteral("nonsense"), {},
         QStringLiteral("Invalid User Coordinate System"), QStringLiteral("Specify a valid user coordinate system.")},
        {target.path(), QStringLiteral("Fine"), {}, QStringLiteral("nonsense"), {},
         QStringLiteral("Invalid Database Coordinate System"),
         QStringLiteral("Specify a valid database coordinate system.")},
        {target.path(), QStringLiteral("Fine"), {}, QStringLiteral("EPSG:32633"), {}, QStringLiteral("Invalid Extents"),
         QStringLiteral("The model extent is invalid."), true},
        {target.path(), QStringLiteral("Fine"), {}, QStringLiteral("EPSG:32633"), target.filePath(QStringLiteral("none.xml")),
         QStringLiteral("Invalid Schema Template URI"),
         QStringLiteral("Select a schema template file or leave this field empty to use the default schema.")},
    };
    for (const auto& c : cases) {
        kvon::NewCityDialog dialog(window);
        dialog.show();
        fill(dialog, c.folder, c.name);
        if (!c.ucs.isEmpty())
            dialog.findChild<QLineEdit*>(QStringLiteral("lineEditCsUcs"))->setText(c.ucs);
        dialog.findChild<QLineEdit*>(QStringLiteral("lineEditCsDb"))->setText(c.db);
        if (!c.schema.isEmpty())
            dialog.setSchemaTemplateUri(c.schema);
        dialog.findChild<QCheckBox*>(QStringLiteral("checkBoxExtent"))->setChecked(c.extent);
        QStringList said;
        dialogtest::ModalWatch watch(
            [&said](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    said << box->windowTitle() << box->text();
                    box->done(QMessageBox::Ok);
                }
            },
            &dialog);
        dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        QApplication::processEvents();
        ASSERT_EQ(said.size(), 2) << c.title.toStdString() << ": " << said.join('|').toStdString();
        EXPECT_EQ(said[0], c.title);
        EXPECT_TRUE(said[1].startsWith(c.text)) << said[1].toStdString();
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(QFileInfo::exists(QDir(target.path()).filePath(QStringLiteral("Fine.sqlite"))));
    }
}

} // namespace
