// Accepting the new-model dialog when a model of that name is already at
// the location: refused while it is in use, and a replacement that cannot
// delete the old model says so and keeps the dialog open.

#include "DialogTestSupport.h"
#include "StudioDocumentFixture.h"

#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Studio/NewCityDialog.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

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

} // namespace
