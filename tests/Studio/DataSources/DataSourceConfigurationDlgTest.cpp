/*
 * Runs the data source configuration dialog alone and through the panel's Configure command, and
 * checks what its edits do to the sources. Used directly, the dialog writes into the shared config
 * objects of the list it is given, so the tests read the results from those objects. Through the
 * panel, a watcher fills in the fields and clicks a button while the dialog blocks its caller; the
 * tests then look at the stored source, the imported features and the undo text. Helpers type into
 * fields and mapping rows by object name or attribute.
 */
#include "DataSourceExplorerFixture.h"

#include <Framework/MultiValueEditors/MultiValueBase.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/Widgets/ExpressionLineEdit.h>
#include <Studio/DataSources/DataSourceConfigurationDlg.h>
#include <Studio/DataSources/MappingManager.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

using datasourcetest::DataSourceExplorerFixture;
using kvon::DataSourceConfigurationDlg;
using kvon::DataSourceExplorer;
using kvon::api::DataImportConfig;
using kvon::api::FdoDataImportConfig;

using DialogAnswer = datasourcetest::ModalAnswer<DataSourceConfigurationDlg>;

// Setting the text from code does not emit editingFinished, so the signal is sent by hand, as
// leaving the field would. A failed assertion leaves only this helper, not the calling test.
void typeInto(QWidget& dialog, const char* edit, const QString& text)
{
    auto* line = dialog.findChild<QLineEdit*>(QString::fromLatin1(edit));
    ASSERT_NE(line, nullptr);
    line->setText(text);
    Q_EMIT line->editingFinished();
}

void click(QWidget& dialog, const char* button)
{
    auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr);
    b->click();
}

class DataSourceConfigurationDlgTest : public DataSourceExplorerFixture {};

TEST_F(DataSourceConfigurationDlgTest, DifferingNamesShowMultipleValuesAndOneEntryWritesBoth)
{
    const auto a = streets(QStringLiteral("A"), 1);
    const auto b = streets(QStringLiteral("B"), 1);
    b->description = L"same";
    // The descriptions are made equal while the names differ, so one field shows a common value
    // and the other the text for several values.
    a->description = L"same";
    b->targetClassName.clear();
    // The list holds the same shared objects as a and b, so an edit in the dialog can be seen
    // through them without saving. The dialog gets a pointer to the list, which is declared first
    // and so outlives it.
    kvon::DsConfigList configs{a, b};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);

    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("nameEdit"));
    ASSERT_NE(name, nullptr);
    // The field itself stays empty and the notice is just its placeholder, so it cannot be taken
    // for a name that was typed.
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(name->placeholderText(), kvon::MultiValueBase::MultipleValuesString());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("descriptionEdit"))->text(), QStringLiteral("same"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("sourceEdit"))->text(), QStringLiteral("SQLite"));
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("sourceEdit"))->isReadOnly());
    auto* okRefresh = dialog.findChild<QPushButton*>(QStringLiteral("btnOkRefresh"));
    EXPECT_FALSE(okRefresh->isEnabled()) << "one source has no feature class yet";
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Data Source Configuration"));

    // Untouched, both keep their own names; an entry writes the same into both.
    typeInto(dialog, "descriptionEdit", QStringLiteral("roads"));
    EXPECT_EQ(a->name, L"A");
    EXPECT_EQ(b->name, L"B");
    typeInto(dialog, "nameEdit", QStringLiteral("C"));
    EXPECT_EQ(a->name, L"C");
    EXPECT_EQ(b->name, L"C");
    EXPECT_EQ(b->description, L"roads");

    // Only a class both may import into is offered; choosing it completes the page.
    auto* type = dialog.findChild<kvon::ExtendedComboBox*>(QStringLiteral("typeBox"));
    ASSERT_NE(type, nullptr);
    const QString roads = explorer->featureTypeText(a);
    // The class is offered by its display text, which the explorer derives from the source's
    // target class, so the test does not spell that text out.
    ASSERT_GE(type->findText(roads), 0) << roads.toStdString();
    type->setEditText(QStringLiteral("no such class"));
    EXPECT_TRUE(b->targetClassName.empty()) << "text that is not offered writes nothing";
    type->setEditText(roads);
    // b had no class until now. With Road in both sources the condition that kept the button
    // disabled is gone.
    EXPECT_EQ(b->targetClassName, L"Road");
    EXPECT_TRUE(okRefresh->isEnabled());

    // An empty list disables the dialog.
    kvon::DsConfigList none;
    DataSourceConfigurationDlg empty(window);
    empty.setImportConfigs(&none);
    EXPECT_FALSE(empty.isEnabled());
}

TEST_F(DataSourceConfigurationDlgTest, TheResultsAreCancelOkAndCloseAndRefresh)
{
    const auto a = streets(QStringLiteral("A"), 1);
    kvon::DsConfigList configs{a};
    // 0 and 1 are the usual QDialog results for rejected and accepted; 2 is the dialog's own
    // result for closing with a refresh.
    const std::pair<const char*, int> cases[] = {{"cancelButton", 0}, {"okButton", 1}, {"btnOkRefresh", 2}};
    for (const auto& c : cases) {
        DataSourceConfigurationDlg dialog(window);
        dialog.setImportConfigs(&configs);
        // Created before exec(), which returns only once this handler has clicked a button.
        DialogAnswer answer([&c](DataSourceConfigurationDlg& shown) { click(shown, c.first); });
        EXPECT_EQ(dialog.exec(), c.second) << c.first;
    }
}

TEST_F(DataSourceConfigurationDlgTest, ConfigureKeepsOkDropsCancelAndCloseAndRefreshImportsInOneStep)
{
    const auto north = streets(QStringLiteral("north"), 2);
    Q_EMIT model->DataSourceChanged();
    QCoreApplication::processEvents();
    auto* tree = explorer->findChild<QTreeWidget*>(QStringLiteral("treeDataSources"));
    // Repeated before each run of the command, since the panel may have reloaded its sources after
    // the previous one. The assertion makes sure that Configure has exactly one source to open.
    const auto selectNorth = [&] {
        tree->clearSelection();
        explorer->selectDataSources({north->id()});
        ASSERT_EQ(explorer->selectedConfigs().size(), 1u);
    };
    // Asks the model by id, so it tells what is stored and not what the object held by the test
    // contains.
    const auto storedName = [&] { return model->getDataImportConfig(north->id())->name; };
    // The message can be null when there is nothing to undo. It is copied into a QString at once,
    // as later steps change the current message.
    const char* before = model->UndoMessage();
    const QString undoBefore = before ? QString::fromUtf8(before) : QString();

    selectNorth();
    {
        DialogAnswer answer([](DataSourceConfigurationDlg& shown) {
            typeInto(shown, "nameEdit", QStringLiteral("dropped"));
            click(shown, "cancelButton");
        });
        explorer->onConfigureDataSourcesAction();
        // Without this check the test could pass although no dialog had opened, because the name
        // would be unchanged then as well.
        EXPECT_EQ(answer.shown, 1);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(storedName(), L"north");
    EXPECT_EQ(undoText(), undoBefore) << "Cancel makes no step";
    EXPECT_EQ(explorer->selectedConfigs().front()->name, L"north") << "the panel shows the stored source again";

    selectNorth();
    {
        DialogAnswer answer([](DataSourceConfigurationDlg& shown) {
            typeInto(shown, "nameEdit", QStringLiteral("main street"));
            click(shown, "okButton");
        });
        explorer->onConfigureDataSourcesAction();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(storedName(), L"main street");
    EXPECT_EQ(undoText(), QStringLiteral("Configure data source(s)"));
    EXPECT_FALSE(model->Db()->HasPendingChanges());
    // OK stores the edit but imports nothing; the roads appear only after the refresh below.
    EXPECT_EQ(roads(*north), 0);

    selectNorth();
    {
        // Changes another field than before, so the stored description can come only from this
        // run.
        DialogAnswer answer([](DataSourceConfigurationDlg& shown) {
            typeInto(shown, "descriptionEdit", QStringLiteral("two lanes"));
            click(shown, "btnOkRefresh");
        });
        explorer->onConfigureDataSourcesAction();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(model->getDataImportConfig(north->id())->description, L"two lanes");
    // The source has two streets, and each becomes one road.
    EXPECT_EQ(roads(*north), 2);
    EXPECT_EQ(undoText(), QStringLiteral("Refresh data source(s)")) << "the edit and the import are one step";
    EXPECT_FALSE(model->Db()->HasPendingChanges());
    EXPECT_TRUE(model->getDataImportConfig(north->id())->hasBeenImported());
}

// Streets mapped onto roads (Name and Lanes) moved into the buildings,
// which have a Name but no Lanes.
TEST_F(DataSourceConfigurationDlgTest, AnotherTypeKeepsOnlyTheMappingsItsClassHasAndImportsIntoIt)
{
    const auto north = streets(QStringLiteral("north"), 2);
    Q_EMIT model->DataSourceChanged();
    QCoreApplication::processEvents();
    explorer->selectDataSources({north->id()});
    ASSERT_EQ(explorer->selectedConfigs().size(), 1u);
    // A copy that serves to get the display text of the class Building; it is not saved, and north
    // keeps its own class.
    auto asBuilding = std::make_shared<FdoDataImportConfig>(*north);
    asBuilding->targetClassName = L"Building";
    const QString buildingText = explorer->featureTypeText(asBuilding);

    bool offered = false;
    DialogAnswer answer([&](DataSourceConfigurationDlg& shown) {
        auto* type = shown.findChild<kvon::ExtendedComboBox*>(QStringLiteral("typeBox"));
        offered = type && type->findText(buildingText) >= 0;
        if (offered)
            type->setEditText(buildingText);
        // Clicked whether or not the class was offered. An assertion at this point would leave the
        // handler with the dialog still open and the test waiting; the flag is checked after the
        // command has returned.
        click(shown, "btnOkRefresh");
    });
    QString failure;
    // A failed import would report itself in a message box. This closes the box and keeps its
    // details, so the test fails with the reason instead of blocking.
    datasourcetest::ModalAnswer<QMessageBox> refused([&failure](QMessageBox& box) {
        failure = box.detailedText();
        box.done(QMessageBox::Ok);
    });
    explorer->onConfigureDataSourcesAction();
    QCoreApplication::processEvents();
    ASSERT_TRUE(offered) << buildingText.toStdString();
    EXPECT_EQ(refused.shown, 0) << failure.toStdString();

    // The model returns the general config type, while the attribute mappings are reached through
    // the derived one.
    const auto stored = std::dynamic_pointer_cast<FdoDataImportConfig>(model->getDataImportConfig(north->id()));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->targetClassName, L"Building");
    EXPECT_EQ(stored->attributeMappings.count(L"Lanes"), 0u) << "a road attribute has no place in a building";
    // Fatal, because at() below throws when the key is missing.
    ASSERT_EQ(stored->attributeMappings.count(L"Name"), 1u);
    EXPECT_EQ(stored->attributeMappings.at(L"Name").expression, L"NAME");
    EXPECT_TRUE(stored->hasBeenImported());
    kvon::CityObject buildings(model->Db(), L"Building");
    // Both streets arrive as buildings, and the next check shows that none of them became a road.
    EXPECT_EQ(buildings.queryCount(kvon::CityObject::CreateFilterByDataSourceID(stored->guid())), 2);
    EXPECT_EQ(roads(*stored), 0);
}

// Types an expression into the Table page's row of an attribute.
void mapAttribute(DataSourceConfigurationDlg& dialog, const std::wstring& attribute, const QString& expression)
{
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    auto* factory = dialog.findChild<kvon::MappingEditorFactory*>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(factory, nullptr);
    // Rows are found by attribute name, so the caller does not depend on their order on the page.
    QtProperty* row = manager->attributeProperty(attribute);
    // Makes the editor through the factory, without opening the row in the page. The unique_ptr
    // deletes it on return; Qt then takes it off the dialog's children, so it is not deleted
    // twice.
    std::unique_ptr<QWidget> editor(factory->createEditor(row, &dialog));
    auto* edit = qobject_cast<kvon::ExpressionLineEdit*>(editor.get());
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->lineEdit(), nullptr);
    // No editingFinished is sent here, unlike in typeInto: the mapping is written without it by
    // the time the editor is gone.
    edit->lineEdit()->setText(expression);
}

TEST_F(DataSourceConfigurationDlgTest, TheTablePageMapsSourceFieldsAndCloseAndRefreshImportsThem)
{
    const auto north = streets(QStringLiteral("north"), 2);
    // Stored without mappings, so the values found after the import can come only from the
    // expressions typed below.
    north->attributeMappings.clear();
    ASSERT_TRUE(north->save(true));
    QCoreApplication::processEvents();
    explorer->selectDataSources({north->id()});
    ASSERT_EQ(explorer->selectedConfigs().size(), 1u);

    QStringList tabs;
    DialogAnswer answer([&tabs](DataSourceConfigurationDlg& shown) {
        auto* pages = shown.findChild<QTabWidget*>(QStringLiteral("dsConfigureTabs"));
        // Without the tab widget the list stays empty and the comparison after the dialog fails,
        // while the handler still goes on to close the dialog.
        for (int i = 0; pages && i < pages->count(); ++i)
            tabs << pages->tabText(i);
        mapAttribute(shown, L"Name", QStringLiteral("NAME"));
        // An expression rather than a bare field, to show that it is evaluated: the streets have 1
        // and 2 lanes, so the table must hold 2 and 3.
        mapAttribute(shown, L"Lanes", QStringLiteral("LANES + 1"));
        click(shown, "btnOkRefresh");
    });
    explorer->onConfigureDataSourcesAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("Common"), QStringLiteral("Geo Location"), QStringLiteral("Source"),
                                 QStringLiteral("Tooltip"), QStringLiteral("Table"), QStringLiteral("Script")}));

    // The rows in the model file, read with SQLite.
    std::wstring error;
    // A second, read-only connection sees what has been committed to the file, not changes still
    // open in the model.
    auto file = fdo::Database::Open(sample.dbPath, fdo::Database::Open_ReadOnly, &error);
    ASSERT_TRUE(file) << QString::fromStdWString(error).toStdString();
    // Restricted to this source, because the sample may have roads of its own, and sorted so that
    // the comparison does not depend on the storage order. The parameter is counted from 1, the
    // result columns from 0.
    fdo::Statement rows = file->Prepare("SELECT Name, Lanes FROM Road WHERE DataSourceID = ? ORDER BY Name");
    ASSERT_TRUE(rows.bind(1, fdo::Value(north->guid())));
    QStringList read;
    while (rows.step())
        read << QStringLiteral("%1:%2").arg(QString::fromStdWString(rows.text(0))).arg(rows.int64(1));
    EXPECT_EQ(read, (QStringList{QStringLiteral("north 0:2"), QStringLiteral("north 1:3")}));
    EXPECT_EQ(undoText(), QStringLiteral("Refresh data source(s)"));
    EXPECT_FALSE(model->Db()->HasPendingChanges()) << "mapping and import are one step";
    const auto stored = std::dynamic_pointer_cast<FdoDataImportConfig>(model->getDataImportConfig(north->id()));
    ASSERT_TRUE(stored);
    // A missing mapping would be inserted here with an empty expression, so the comparison would
    // fail rather than crash.
    EXPECT_EQ(stored->attributeMappings[L"Lanes"].expression, L"LANES + 1") << "kept for the next refresh";
}

TEST_F(DataSourceConfigurationDlgTest, DifferingMappingsShowMultipleValuesUntilOneEntryWritesBoth)
{
    const auto a = streets(QStringLiteral("A"), 1);
    const auto b = streets(QStringLiteral("B"), 1);
    // The quotes make this a constant text, whereas the other source takes the value from its
    // field NAME. Lanes stays equal in both, so that row shows its common expression.
    b->attributeMappings[L"Name"].expression = L"'fixed'";
    kvon::DsConfigList configs{a, b};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    ASSERT_NE(manager, nullptr);
    QtProperty* name = manager->attributeProperty(L"Name");
    QtProperty* lanes = manager->attributeProperty(L"Lanes");
    EXPECT_EQ(manager->valueText(name), kvon::MultiValueBase::MultipleValuesString());
    EXPECT_EQ(manager->valueText(lanes), QStringLiteral("LANES"));

    // An editor left untouched keeps both; an entry writes the same into both.
    auto* factory = dialog.findChild<kvon::MappingEditorFactory*>();
    std::unique_ptr<QWidget> untouched(factory->createEditor(name, &dialog));
    auto* field = qobject_cast<kvon::ExpressionLineEdit*>(untouched.get());
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->lineEdit()->text().isEmpty());
    EXPECT_EQ(field->lineEdit()->placeholderText(), kvon::MultiValueBase::MultipleValuesString());
    // Takes the focus without typing. If the editor wrote its empty text back at this point, both
    // expressions checked below would be lost.
    field->lineEdit()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(a->attributeMappings[L"Name"].expression, L"NAME");
    EXPECT_EQ(b->attributeMappings[L"Name"].expression, L"'fixed'");
    // a already had NAME, so the entry changes just b; with both equal, the row shows the
    // expression again instead of the placeholder.
    mapAttribute(dialog, L"Name", QStringLiteral("NAME"));
    EXPECT_EQ(b->attributeMappings[L"Name"].expression, L"NAME");
    EXPECT_EQ(manager->valueText(name), QStringLiteral("NAME"));
}

} // namespace
