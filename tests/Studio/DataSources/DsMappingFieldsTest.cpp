// The mapping cells of the configuration dialog over a real Shapefile source,
// added through the panel's Add File menu as a user adds one.

#include "DataSourceExplorerFixture.h"

#include <common/FileDialogAnswer.h>

#include <Framework/ExpressionEditor/KVONExpressionEditor.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>
#include <Framework/Widgets/ExpressionLineEdit.h>
#include <Framework/Widgets/ToolTipEditor.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Studio/DataSources/DataSourceConfigurationDlg.h>
#include <Studio/DataSources/MappingManager.h>

#include <QAbstractItemView>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

using datasourcetest::DataSourceExplorerFixture;
using datasourcetest::ModalAnswer;
using kvon::DataSourceConfigurationDlg;
using kvon::KVONExpressionEditor;

// Two building footprints in the sample's UTM 33N with a real, an integer
// and a text field, written as a Shapefile by ogr2ogr.
const char* const kBuildingsJson = R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "properties": {"height_m": 12.5, "floors": 4, "name": "B01"},
  "geometry": {"type": "Polygon", "coordinates": [[[500100, 5500100], [500120, 5500100], [500120, 5500115], [500100, 5500115], [500100, 5500100]]]}},
 {"type": "Feature", "properties": {"height_m": 7.25, "floors": 2, "name": "B02"},
  "geometry": {"type": "Polygon", "coordinates": [[[500140, 5500100], [500150, 5500100], [500150, 5500110], [500140, 5500110], [500140, 5500100]]]}}
]})";

class DsMappingFieldsTest : public DataSourceExplorerFixture {
protected:
    QString writeBuildings()
    {
        return writeShapefile(QStringLiteral("buildings"), kBuildingsJson, QStringLiteral("EPSG:32633"));
    }

    // The panel's Add File menu entry of Shapefiles, its file chooser
    // answered with `path`; `configure` answers the dialog that follows.
    void addShapefile(const QString& path, std::function<void(DataSourceConfigurationDlg&)> configure)
    {
        auto* button = explorer->findChild<QToolButton*>(QStringLiteral("btnAddFileDataSource"));
        ASSERT_NE(button, nullptr);
        QAction* shapefiles = nullptr;
        for (QAction* action : button->menu()->actions())
            if (action->text() == QStringLiteral("ESRI Shapefile"))
                shapefiles = action;
        ASSERT_NE(shapefiles, nullptr);
        ModalAnswer<QFileDialog> chooser([&path](QFileDialog& dialog) {
            dialog.setDirectory(QFileInfo(path).absolutePath());
            oriv::test::chooseFile(&dialog, path);
        });
        ModalAnswer<DataSourceConfigurationDlg> dialog(std::move(configure));
        Q_EMIT button->triggered(shapefiles);
        QCoreApplication::processEvents();
        EXPECT_EQ(chooser.shown, 1);
        EXPECT_EQ(dialog.shown, 1);
    }

    // The heights of the imported buildings, highest first.
    std::vector<double> buildingHeights(const std::wstring& sourceName)
    {
        std::wstring guid;
        model->getDataImportConfigs([&](std::shared_ptr<kvon::api::DataImportConfig> config) {
            if (config->name == sourceName)
                guid = config->guid();
            return true;
        });
        std::wstring error;
        auto file = fdo::Database::Open(sample.dbPath, fdo::Database::Open_ReadOnly, &error);
        EXPECT_TRUE(file) << QString::fromStdWString(error).toStdString();
        std::vector<double> read;
        if (!file)
            return read;
        fdo::Statement rows =
            file->Prepare("SELECT Height FROM Building WHERE DataSourceID = ? ORDER BY Height DESC");
        EXPECT_TRUE(rows.bind(1, fdo::Value(guid)));
        while (rows.step())
            read.push_back(rows.value(0).AsReal());
        return read;
    }
};

// What the cell's drop-down shows (picking a row writes its quoted form).
QStringList editorRows(const QComboBox& box)
{
    QStringList rows;
    for (int i = 0; i < box.count(); ++i)
        rows << box.model()->index(i, 0).data(Qt::DisplayRole).toString();
    return rows;
}

// Picks the Type, then opens the Table page's cell of `attribute` as a
// click on it does; null when the dialog has no such cell.
kvon::ExpressionLineEdit* openCell(DataSourceConfigurationDlg& dialog, const std::wstring& attribute)
{
    auto* type = dialog.findChild<kvon::ExtendedComboBox*>(QStringLiteral("typeBox"));
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("dsConfigureTabs"));
    auto* table = dialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("mappingTable"));
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    if (!type || !tabs || !table || !manager)
        return nullptr;
    type->setEditText(QStringLiteral("Building"));
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Table"))
            tabs->setCurrentIndex(i);
    QCoreApplication::processEvents();
    QtProperty* row = manager->attributeProperty(attribute);
    if (!table->editProperty(row))
        return nullptr;
    return qobject_cast<kvon::ExpressionLineEdit*>(table->editorOf(row));
}

TEST_F(DsMappingFieldsTest, ACellOffersTheShapefilesFieldsAndTheExpressionEditorWritesBackIntoIt)
{
    const QString shp = writeBuildings();
    QStringList offered, properties;
    QString cellAfterEditor, refused;
    addShapefile(shp, [&](DataSourceConfigurationDlg& dialog) {
        kvon::ExpressionLineEdit* cell = openCell(dialog, L"Height");
        ASSERT_NE(cell, nullptr);
        offered = editorRows(*cell);
        // A field picked from the list is the mapping.
        const int at = cell->findText(QStringLiteral("floors"));
        ASSERT_GE(at, 0);
        cell->setCurrentIndex(at);
        auto* manager = dialog.findChild<kvon::MappingManager*>();
        // A length in the user's display unit (metres here).
        EXPECT_EQ(manager->valueText(manager->attributeProperty(L"Height")), QStringLiteral("\"floors\" (m)"));

        // The cell's expression editor lists the fields; its OK writes back.
        cell->lineEdit()->setFocus();
        cell->lineEdit()->selectAll();
        QTest::keyClicks(cell->lineEdit(), QStringLiteral("height_m"));
        ModalAnswer<KVONExpressionEditor> editor([&](KVONExpressionEditor& shown) {
            // As it opens.
            auto* list = shown.findChild<QListWidget*>(QStringLiteral("Properties"));
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->count(); ++i)
                properties << list->item(i)->text();
            auto* text = shown.findChild<QPlainTextEdit*>(QStringLiteral("ExpressionText"));
            ASSERT_NE(text, nullptr);
            // Refused where the parser stops; OK stays disabled.
            text->setPlainText(QStringLiteral("height_m *"));
            auto* ok = shown.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            refused = ok->isEnabled() ? QString() : shown.validationMessage();
            text->setPlainText(QStringLiteral("height_m * 2"));
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        cell->expressionAction()->trigger();
        EXPECT_EQ(editor.shown, 1);
        QCoreApplication::processEvents();
        auto* table = dialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("mappingTable"));
        cellAfterEditor = manager->valueText(manager->attributeProperty(L"Height"));
        if (auto* open = qobject_cast<kvon::ExpressionLineEdit*>(table->editorOf(manager->attributeProperty(L"Height")))) {
            EXPECT_EQ(open->currentText(), QStringLiteral("height_m * 2"));
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOkRefresh")), Qt::LeftButton);
    });
    for (const char* field : {"height_m", "floors", "name"})
        EXPECT_TRUE(offered.contains(QString::fromLatin1(field))) << field << " in " << offered.join(',').toStdString();
    for (const char* field : {"height_m", "floors", "name"})
        EXPECT_TRUE(properties.contains(QString::fromLatin1(field)))
            << field << " in " << properties.join(',').toStdString();
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_EQ(cellAfterEditor, QStringLiteral("height_m * 2 (m)"));
    const auto heights = buildingHeights(L"buildings");
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_DOUBLE_EQ(heights[0], 25.0);
    EXPECT_DOUBLE_EQ(heights[1], 14.5);
}

TEST_F(DsMappingFieldsTest, SetDefaultTooltipProposesTheCommonTooltipAndStoresTheEditedOneInEverySource)
{
    const auto a = streets(QStringLiteral("A"), 1);
    const auto b = streets(QStringLiteral("B"), 1);
    a->toolTip = L"<b>{Name}</b>";
    ASSERT_TRUE(a->save(true));
    QCoreApplication::processEvents();
    auto* action = explorer->findChild<QAction*>(QStringLiteral("TOOLTIP"));
    ASSERT_NE(action, nullptr);
    const auto run = [&](const QString& typed) {
        QString proposed;
        ModalAnswer<kvon::ToolTipEditor> editor([&](kvon::ToolTipEditor& shown) {
            proposed = shown.getText();
            shown.setText(typed);
            if (typed.isEmpty())
                shown.reject();
            else
                shown.accept();
        });
        explorer->selectDataSources({a->id(), b->id()});
        action->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(editor.shown, 1);
        return proposed;
    };
    const auto stored = [this](const FdoDataImportConfig& config) {
        return QString::fromStdWString(model->getDataImportConfig(config.id())->toolTip);
    };

    EXPECT_TRUE(run(QStringLiteral("{Name}: {Lanes} lanes")).isEmpty()) << "the sources' tooltips differ";
    EXPECT_EQ(stored(*a), QStringLiteral("{Name}: {Lanes} lanes"));
    EXPECT_EQ(stored(*b), QStringLiteral("{Name}: {Lanes} lanes"));
    // Now they agree: that one is proposed; cancelling keeps it.
    EXPECT_EQ(run(QString()), QStringLiteral("{Name}: {Lanes} lanes"));
    EXPECT_EQ(stored(*b), QStringLiteral("{Name}: {Lanes} lanes"));
}

TEST_F(DsMappingFieldsTest, AMappingThatDoesNotParseIsRefusedWhereItStopsAndTheDialogStaysOpen)
{
    const auto north = streets(QStringLiteral("north"), 2);
    ASSERT_TRUE(north->save(true));
    QCoreApplication::processEvents();
    explorer->selectDataSources({north->id()});
    ASSERT_EQ(explorer->selectedConfigs().size(), 1u);
    QStringList warnings;
    bool openAfterRefusal = false;
    ModalAnswer<DataSourceConfigurationDlg> answer([&](DataSourceConfigurationDlg& dialog) {
        auto* manager = dialog.findChild<kvon::MappingManager*>();
        manager->setExpression(manager->attributeProperty(L"Lanes"), QStringLiteral("LANES +"));
        for (const char* button : {"btnOkRefresh", "okButton"}) {
            ModalAnswer<QMessageBox> box([&](QMessageBox& shown) {
                warnings << shown.text();
                shown.accept();
            });
            dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
            QCoreApplication::processEvents();
            openAfterRefusal = dialog.isVisible();
        }
        manager->setExpression(manager->attributeProperty(L"Lanes"), QStringLiteral("LANES + 1"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnOkRefresh"))->click();
    });
    explorer->onConfigureDataSourcesAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(answer.shown, 1);
    ASSERT_EQ(warnings.size(), 2) << "Close & Refresh and OK both refuse";
    for (const QString& text : warnings)
        EXPECT_TRUE(text.contains(QStringLiteral("The mapping of 'Lanes' is not valid: Missing operand at character 8")))
            << text.toStdString();
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(roads(*north), 2) << "mended, it imports";
}

} // namespace
