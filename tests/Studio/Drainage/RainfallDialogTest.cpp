// The Rainfall dialog over a real sample model: copy, default and delete
// each one undo step, the model's default never left on a deleted curve,
// unsaved edits kept until the user lets them go, and nothing saved that
// the rainfall reader would refuse.

#include "../DialogTestSupport.h"
#include "../StudioDocumentFixture.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Data/ModelSettings.h>
#include <Studio/Drainage/RainfallDialog.h>
#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using dialogtest::child;

class RainfallDialogTest : public studiodoctest::MainWindowDocumentFixture {
protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The built-in curve comes from the shipped library.
        previousTop = ContentManagement::ContentManager::Instance().top();
        ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
            QStringLiteral(ORIV_SHIPPED_RESOURCES "/../LocalLibrary/").toStdWString(), std::wstring(), nullptr));
        // The shipped drainage rules name the rainfall a model goes back to.
        ASSERT_TRUE(app->SetResourceDataPath(QStringLiteral(ORIV_SHIPPED_RESOURCES)));
        openSample();
        ASSERT_FALSE(HasFatalFailure());
        model = app->ActiveDocument()->Model();
        ASSERT_TRUE(model);
    }
    void TearDown() override
    {
        MainWindowDocumentFixture::TearDown();
        ContentManagement::ContentManager::Instance().setTop(previousTop);
    }

    static QStringList items(QWidget& dialog)
    {
        QStringList texts;
        auto* list = child<QListWidget>(dialog, "rainfallList");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    QString undoText() const { return QString::fromUtf8(model->UndoMessage()); }
    std::wstring modelDefault() const { return model->getDefaultRainfallID(); }

    std::shared_ptr<ContentManagement::ContentLibrary> previousTop;
    kvon::KvonModel* model = nullptr;
};

TEST_F(RainfallDialogTest, CopyDefaultAndDeleteAreOneUndoStepEach)
{
    kvon::RainfallDialog dialog(model, window.data());
    EXPECT_EQ(items(dialog), QStringList{"Built-in IDF curve (default)"});
    EXPECT_TRUE(child<QLineEdit>(dialog, "rainfallName")->isReadOnly());
    EXPECT_FALSE(child<QPushButton>(dialog, "deleteRainfall")->isEnabled());

    QTest::mouseClick(child<QPushButton>(dialog, "copyRainfall"), Qt::LeftButton);
    EXPECT_EQ(items(dialog), (QStringList{"Built-in IDF curve (default)", "Built-in IDF curve copy"}));
    EXPECT_EQ(undoText(), "Copy rainfall");
    EXPECT_EQ(child<QLineEdit>(dialog, "rainfallName")->text(), "Built-in IDF curve copy");
    EXPECT_FALSE(child<QLineEdit>(dialog, "rainfallName")->isReadOnly());

    child<QCheckBox>(dialog, "defaultRainfall")->click();
    QTest::mouseClick(child<QPushButton>(dialog, "saveRainfall"), Qt::LeftButton);
    EXPECT_EQ(modelDefault(), L"IDF/Built-in IDF curve copy");
    EXPECT_EQ(undoText(), "Edit rainfall");
    EXPECT_EQ(items(dialog), (QStringList{"Built-in IDF curve", "Built-in IDF curve copy (default)"}));

    // Deleting the default gives the model the built-in curve again.
    dialogtest::ModalWatch yes([](QWidget* box) {
        if (auto* question = qobject_cast<QMessageBox*>(box))
            question->button(QMessageBox::Yes)->click();
    }, &dialog);
    QTest::mouseClick(child<QPushButton>(dialog, "deleteRainfall"), Qt::LeftButton);
    EXPECT_EQ(yes.seen, 1);
    EXPECT_EQ(items(dialog), QStringList{"Built-in IDF curve (default)"});
    EXPECT_EQ(modelDefault(), kvon::ModelSettings::DefaultRainfallID);
    EXPECT_EQ(undoText(), "Delete rainfall");
    EXPECT_FALSE(kvon::RainfallManager::Instance().getRainfall(L"IDF/Built-in IDF curve copy"));
}

// The built-in curve says it is read-only and how to edit it; the return
// period the analyses use is shown as the design standard's, not offered
// as a choice that would change nothing.
TEST_F(RainfallDialogTest, TheBuiltInCurveSaysItIsReadOnlyAndTheDesignPeriodIsTheStandards)
{
    kvon::RainfallDialog dialog(model, window.data());
    dialog.show();
    auto* readOnly = child<QLabel>(dialog, "rainfallReadOnly");
    EXPECT_TRUE(readOnly->isVisible());
    EXPECT_EQ(readOnly->text(), "The built-in curve is read-only: copy it to edit.");
    EXPECT_EQ(child<QLabel>(dialog, "designReturnPeriod")->text(), "1/10, from the drainage design standard");
    EXPECT_TRUE(dialog.findChildren<QComboBox*>().isEmpty());

    auto* values = child<QTableWidget>(dialog, "rainfallValues");
    ASSERT_GT(values->rowCount(), 0);
    EXPECT_FALSE(values->item(0, 0)->flags() & Qt::ItemIsEditable);
    const QRect cell = values->visualItemRect(values->item(0, 0));
    QTest::mouseClick(values->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(values->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(child<QLabel>(dialog, "rainfallMessage")->text(), readOnly->text());

    QTest::mouseClick(child<QPushButton>(dialog, "copyRainfall"), Qt::LeftButton);
    EXPECT_FALSE(readOnly->isVisible());
    EXPECT_TRUE(values->item(0, 0)->flags() & Qt::ItemIsEditable);
}

// Export writes the curve shown to the data file the user names: the
// built-in equation's coefficients, one row per return period.
TEST_F(RainfallDialogTest, ExportWritesTheCurveShownToTheNamedFile)
{
    kvon::RainfallDialog dialog(model, window.data());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("curve.txt"));
    dialogtest::ModalWatch name([&path](QWidget* box) {
        if (auto* files = qobject_cast<QFileDialog*>(box)) {
            files->selectFile(path);
            QMetaObject::invokeMethod(files, "accept");
        }
    }, &dialog);
    QTest::mouseClick(child<QPushButton>(dialog, "exportRainfall"), Qt::LeftButton);
    EXPECT_EQ(name.seen, 1);
    EXPECT_EQ(child<QLabel>(dialog, "rainfallMessage")->text(), QStringLiteral("Written to %1.").arg(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "XDegree Coefficient format File");
    EXPECT_EQ(lines[1], "EquationForm: B/(D+TOC)^E");
    EXPECT_EQ(lines[3], "ARI in years,B,D,E");
    EXPECT_EQ(lines[6], "10,73.0000000000,10.5000000000,0.8400000000");
    EXPECT_EQ(lines[9], "100,101.0000000000,12.0000000000,0.8100000000");
}

TEST_F(RainfallDialogTest, UnsavedEditsStayUntilTheUserLetsThemGo)
{
    kvon::RainfallDialog dialog(model, window.data());
    QTest::mouseClick(child<QPushButton>(dialog, "newRainfall"), Qt::LeftButton);
    auto* name = child<QLineEdit>(dialog, "rainfallName");
    QTest::keyClicks(name, "Storm/1");
    EXPECT_EQ(name->text(), "Storm1"); // the slash is refused as it is typed
    auto* list = child<QListWidget>(dialog, "rainfallList");

    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    dialogtest::ModalWatch ask([&answer](QWidget* box) {
        if (auto* question = qobject_cast<QMessageBox*>(box))
            question->button(answer)->click();
    }, &dialog);
    list->setCurrentRow(0);
    EXPECT_EQ(ask.seen, 1);
    EXPECT_EQ(name->text(), "Storm1");
    EXPECT_FALSE(name->isReadOnly());

    answer = QMessageBox::Discard;
    list->setCurrentRow(0);
    EXPECT_EQ(ask.seen, 2);
    EXPECT_EQ(name->text(), "Built-in IDF curve");
    std::set<std::wstring> ids;
    ASSERT_TRUE(kvon::RainfallManager::Instance().getRainfalls(ids, L"", true));
    EXPECT_EQ(ids.size(), 1u);
}

// An edit after a save takes back the "Saved." note: the edit itself waits
// for the next save (ticking the default as much as typing).
TEST_F(RainfallDialogTest, AnEditAfterASaveTakesBackTheSavedNote)
{
    kvon::RainfallDialog dialog(model, window.data());
    QTest::mouseClick(child<QPushButton>(dialog, "copyRainfall"), Qt::LeftButton);
    auto* message = child<QLabel>(dialog, "rainfallMessage");
    const std::vector<std::pair<const char*, std::function<void()>>> edits{
        {"description typed", [&] { QTest::keyClicks(child<QLineEdit>(dialog, "rainfallDescription"), "x"); }},
        {"default ticked", [&] { child<QCheckBox>(dialog, "defaultRainfall")->click(); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        QTest::mouseClick(child<QPushButton>(dialog, "saveRainfall"), Qt::LeftButton);
        ASSERT_EQ(message->text(), "Saved.");
        edit();
        EXPECT_EQ(message->text(), "");
    }
    EXPECT_EQ(modelDefault(), kvon::ModelSettings::DefaultRainfallID) << "the tick was not saved";
}

// An equation that gives a negative intensity is said at once and refused at
// save, and a table's negative entry as it is typed, in the rainfall reader's
// words: nothing is stored that the list would lose on its next read.
TEST_F(RainfallDialogTest, WhatTheReaderRefusesIsSaidAndNotSaved)
{
    kvon::RainfallDialog dialog(model, window.data());
    kvon::RainfallManager& manager = kvon::RainfallManager::Instance();
    auto* message = child<QLabel>(dialog, "rainfallMessage");
    auto* equation = child<QLineEdit>(dialog, "rainfallEquation");
    auto* values = child<QTableWidget>(dialog, "rainfallValues");
    auto* save = child<QPushButton>(dialog, "saveRainfall");
    QTest::mouseClick(child<QPushButton>(dialog, "copyRainfall"), Qt::LeftButton);
    const std::wstring copy = L"IDF/Built-in IDF curve copy";
    ASSERT_TRUE(manager.getRainfall(copy));
    ASSERT_EQ(equation->text(), "B/(D+TOC)^E");

    const QString negative = "Rainfall equation \"B-D*TOC\" gives a negative intensity, -43, for 2 years at 10 min: "
                             "intensities must not be below 0";
    equation->selectAll();
    QTest::keyClicks(equation, "B-D*TOC");
    QTest::keyClick(equation, Qt::Key_Return);
    EXPECT_EQ(message->text(), negative);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(message->text(), "The rainfall is not saved: " + negative + ".");
    EXPECT_EQ(undoText(), "Copy rainfall");
    auto stored = std::dynamic_pointer_cast<solvane::EquationRainfall>(manager.getRainfall(copy));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getExpression(), "B/(D+TOC)^E");

    equation->selectAll();
    QTest::keyClicks(equation, "B/(D+TOC)^E/2");
    QTest::keyClick(equation, Qt::Key_Return);
    EXPECT_EQ(message->text(), "");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(message->text(), "Saved.");
    stored = std::dynamic_pointer_cast<solvane::EquationRainfall>(manager.getRainfall(copy));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getExpression(), "B/(D+TOC)^E/2");

    // A table rainfall, added to the model's list.
    auto table = std::make_shared<solvane::TabularRainfall>();
    table->setIntensityTable({{10, {{600, 5.0}, {1200, 3.5}}}});
    ASSERT_TRUE(manager.addRainfall(L"IDF/Table", table));
    QCoreApplication::processEvents();
    auto* list = child<QListWidget>(dialog, "rainfallList");
    const QList<QListWidgetItem*> found = list->findItems("Table", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found.front());
    ASSERT_EQ(values->rowCount(), 1);
    ASSERT_EQ(values->columnCount(), 2);

    values->item(0, 1)->setText("-1");
    EXPECT_EQ(message->text(),
              "Rainfall table gives a negative intensity, -1, for 10 years at 20 min: intensities must not be below 0");
    EXPECT_EQ(values->item(0, 1)->text(), "3.5");
    values->item(0, 1)->setText("4");
    EXPECT_EQ(message->text(), "");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(message->text(), "Saved.");
    const auto back = manager.getRainfall(L"IDF/Table");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getIntensityTable(), (solvane::Rainfall::IntensityTable{{10, {{600, 5.0}, {1200, 4.0}}}}));
}

} // namespace
