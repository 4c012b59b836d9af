#include "DataSourceExplorerFixture.h"

#include <Framework/MultiValueEditors/MultiValueBase.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>
#include <Framework/Widgets/ExpressionLineEdit.h>
#include <Framework/Widgets/JSCompleter.h>
#include <Framework/Widgets/JSEdit.h>
#include <Framework/KvonModel.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Coverage.h>
#include <Oriv_Data/Pipeline.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>
#include <Oriv_UiComponents/LinkEdit.h>
#include <Studio/DataSources/DataSourceConfigurationDlg.h>
#include <Studio/DataSources/DsFdoCost.h>
#include <Studio/DataSources/DsFdoGeneral.h>
#include <Studio/DataSources/DsFdoScript.h>
#include <Studio/DataSources/DsFdoTable.h>
#include <Studio/DataSources/MappingManager.h>
#include <Studio/DataSources/PipelineMappingManager.h>

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>
#include <tuple>

namespace {

using datasourcetest::DataSourceExplorerFixture;
using kvon::DataSourceConfigurationDlg;
using kvon::api::FdoDataImportConfig;

QStringList tabTexts(const DataSourceConfigurationDlg& dialog)
{
    QStringList texts;
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("dsConfigureTabs"));
    for (int i = 0; tabs && i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

QIcon tabIcon(const DataSourceConfigurationDlg& dialog, const QString& text)
{
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("dsConfigureTabs"));
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->tabText(i) == text)
            return tabs->tabIcon(i);
    return QIcon();
}

class DsFdoPagesTest : public DataSourceExplorerFixture {
protected:
    // A stored feature-data source into `className`.
    std::shared_ptr<FdoDataImportConfig> into(const QString& name, const std::wstring& className)
    {
        auto config = streets(name, 0);
        config->targetClassName = className;
        config->attributeMappings.clear();
        return config;
    }

    bool closeAndRefreshEnabled(const DataSourceConfigurationDlg& dialog) const
    {
        return dialog.findChild<QPushButton*>(QStringLiteral("btnOkRefresh"))->isEnabled();
    }
};

TEST_F(DsFdoPagesTest, TheConverterTakesGridSizesFromHalfAMetreToFiveHundredWhileConversionIsOn)
{
    ASSERT_GE(model->Db()->AddClass(L"Terrain", kvon::ClassType_TerrainSurface, {}), 0);
    const auto a = into(QStringLiteral("A"), L"Terrain");
    const auto b = into(QStringLiteral("B"), L"Terrain");
    b->gridSize = 20.0;
    kvon::DsConfigList configs{a, b};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    ASSERT_TRUE(tabTexts(dialog).contains(QStringLiteral("Converter"))) << tabTexts(dialog).join(',').toStdString();
    auto* convert = dialog.findChild<QCheckBox*>(QStringLiteral("checkBoxConvert"));
    auto* size = dialog.findChild<kvon::ExtendedLineEdit*>(QStringLiteral("gridSize"));
    auto* group = dialog.findChild<QWidget*>(QStringLiteral("groupBoxGrid"));
    ASSERT_TRUE(convert && size && group);
    EXPECT_TRUE(size->text().isEmpty()) << "10 and 20 differ";
    EXPECT_EQ(size->placeholderText(), kvon::MultiValueBase::MultipleValuesString());
    EXPECT_FALSE(group->isEnabled());
    EXPECT_TRUE(closeAndRefreshEnabled(dialog)) << "off, the size does not count";

    convert->click();
    EXPECT_TRUE(a->convertToGrid && b->convertToGrid);
    EXPECT_TRUE(group->isEnabled());
    EXPECT_FALSE(closeAndRefreshEnabled(dialog)) << "no common size yet";
    EXPECT_FALSE(tabIcon(dialog, QStringLiteral("Converter")).isNull());

    const std::pair<const char*, bool> cases[] = {{"", false},  {"0.4", false}, {"501", false},
                                                  {"0.5", true}, {"2", true},    {"500", true}};
    for (const auto& c : cases) {
        size->setText(QString::fromLatin1(c.first));
        Q_EMIT size->textEdited(size->text());
        EXPECT_EQ(closeAndRefreshEnabled(dialog), c.second) << c.first;
        EXPECT_EQ(tabIcon(dialog, QStringLiteral("Converter")).isNull(), c.second) << c.first;
    }
    size->setModified(true);
    Q_EMIT size->editingFinished();
    EXPECT_EQ(a->gridSize, 500.0);
    EXPECT_EQ(b->gridSize, 500.0);

    // Kept with the record.
    ASSERT_TRUE(a->save(false));
    const auto stored = std::dynamic_pointer_cast<FdoDataImportConfig>(model->getDataImportConfig(a->id()));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->convertToGrid);
    EXPECT_EQ(stored->gridSize, 500.0);

    // Another class hides the page.
    const auto road = into(QStringLiteral("C"), L"Road");
    kvon::DsConfigList roads{road};
    DataSourceConfigurationDlg other(window);
    other.setImportConfigs(&roads);
    EXPECT_FALSE(tabTexts(other).contains(QStringLiteral("Converter")));
}

TEST_F(DsFdoPagesTest, CostChoicesBecomeTheCoverageCostMappings)
{
    if (model->Db()->GetClassType(L"Coverage") < 0) {
        ASSERT_GE(model->Db()->AddClass(L"Coverage", kvon::ClassType_Coverage, {}), 0);
    }
    const auto a = into(QStringLiteral("A"), L"Coverage");
    a->attributeMappings[kvon::Coverage::_HardCost()] = {L"HARD", kvon::UOM_None};
    kvon::DsConfigList configs{a};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    ASSERT_TRUE(tabTexts(dialog).contains(QStringLiteral("Cost"))) << tabTexts(dialog).join(',').toStdString();
    auto* has = dialog.findChild<QCheckBox*>(QStringLiteral("cbHasCostData"));
    auto* avoidance = dialog.findChild<kvon::ExtendedComboBox*>(QStringLiteral("comboAvoidance"));
    ASSERT_TRUE(has && avoidance);
    EXPECT_FALSE(avoidance->isEnabled());

    const auto mapped = [&a](const std::wstring& attribute) {
        const auto it = a->attributeMappings.find(attribute);
        return it == a->attributeMappings.end() ? QStringLiteral("(none)") : QString::fromStdWString(it->second.expression);
    };
    const auto costs = [&] {
        return QStringList{mapped(kvon::Coverage::_CostMethod()), mapped(kvon::Coverage::_SoftCost()),
                           mapped(kvon::Coverage::_HardCost())};
    };
    has->click();
    EXPECT_TRUE(a->hasCostData);
    EXPECT_TRUE(avoidance->isEnabled());
    EXPECT_EQ(costs(), (QStringList{QStringLiteral("0"), QStringLiteral("(none)"), QStringLiteral("(none)")}));

    const int avoid = avoidance->findText(QStringLiteral("Avoid"));
    ASSERT_GE(avoid, 0);
    avoidance->setCurrentIndex(avoid);
    Q_EMIT avoidance->activated(avoid);
    EXPECT_EQ(a->avoidanceType, 1);
    EXPECT_EQ(costs(), (QStringList{QStringLiteral("2"), QStringLiteral("Infinity"), QStringLiteral("(none)")}));

    // Unchecking removes all three, also ones typed on the table page.
    a->attributeMappings[kvon::Coverage::_HardCost()] = {L"HARD", kvon::UOM_None};
    has->click();
    EXPECT_EQ(costs(), (QStringList{QStringLiteral("(none)"), QStringLiteral("(none)"), QStringLiteral("(none)")}));

    // A type set elsewhere: 2 maps only the method; an unknown one keeps what is there.
    const std::pair<int, QStringList> kept[] = {
        {2, {QStringLiteral("2"), QStringLiteral("(none)"), QStringLiteral("(none)")}},
        {7, {QStringLiteral("2"), QStringLiteral("(none)"), QStringLiteral("(none)")}}};
    a->hasCostData = true;
    for (const auto& k : kept) {
        a->avoidanceType = k.first;
        kvon::DsFdoCost::applyCostMapping(*a);
        EXPECT_EQ(costs(), k.second) << k.first;
    }

    // Differing flags: partial box, no avoidance choice; a building hides the page.
    const auto b = into(QStringLiteral("B"), L"Coverage");
    kvon::DsConfigList two{a, b};
    DataSourceConfigurationDlg mixed(window);
    mixed.setImportConfigs(&two);
    EXPECT_EQ(mixed.findChild<QCheckBox*>(QStringLiteral("cbHasCostData"))->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(mixed.findChild<kvon::ExtendedComboBox*>(QStringLiteral("comboAvoidance"))->isEnabled());
    const auto building = into(QStringLiteral("C"), L"Building");
    kvon::DsConfigList notOnly{a, building};
    DataSourceConfigurationDlg withBuilding(window);
    withBuilding.setImportConfigs(&notOnly);
    EXPECT_FALSE(tabTexts(withBuilding).contains(QStringLiteral("Cost")));
}

TEST_F(DsFdoPagesTest, MappingsAgreeOnlyWithTheSameExpressionAndUnit)
{
    const auto a = into(QStringLiteral("A"), L"Building");
    const auto b = into(QStringLiteral("B"), L"Building");
    kvon::DsConfigList configs{a, b};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    ASSERT_NE(manager, nullptr);
    QtProperty* height = manager->attributeProperty(L"Height");
    EXPECT_EQ(manager->attributeProperty(L"Height"), height);
    EXPECT_EQ(manager->targetClassType(), kvon::ClassType_Building);

    const QString m = QString::fromStdString(kvon::uiplatform::service::UIPlatform::GetTrUnitString(kvon::UOM_Meter, true));
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, kvon::Unit>> entries; // empty text: no entry
        QString shown;
    };
    const Case cases[] = {
        {"both in metres", {{L"H", kvon::UOM_Meter}, {L"H", kvon::UOM_Meter}}, QStringLiteral("H (%1)").arg(m)},
        {"metres and feet", {{L"H", kvon::UOM_Meter}, {L"H", kvon::UOM_Foot}}, kvon::MultiValueBase::MultipleValuesString()},
        {"no entry and an empty one", {{L"", kvon::UOM_None}, {L"-", kvon::UOM_None}}, QString()},
        {"different expressions", {{L"H", kvon::UOM_None}, {L"H * 2", kvon::UOM_None}},
         kvon::MultiValueBase::MultipleValuesString()}};
    for (const Case& c : cases) {
        a->attributeMappings.clear();
        b->attributeMappings.clear();
        FdoDataImportConfig* both[] = {a.get(), b.get()};
        for (size_t i = 0; i < 2; ++i) {
            const auto& [text, unit] = c.entries[i];
            if (text == L"-")
                both[i]->attributeMappings[L"Height"] = {L"", unit};
            else if (!text.empty())
                both[i]->attributeMappings[L"Height"] = {text, unit};
        }
        EXPECT_EQ(manager->valueText(height), c.shown) << c.what;
        EXPECT_EQ(manager->hasVariousValues(height), c.shown == kvon::MultiValueBase::MultipleValuesString()) << c.what;
    }

    // A unit alone makes the missing entries; an expression keeps each unit.
    a->attributeMappings.clear();
    b->attributeMappings.clear();
    b->attributeMappings[L"Height"] = {L"OLD", kvon::UOM_Foot};
    manager->setUnit(height, kvon::UOM_Meter);
    EXPECT_EQ(a->attributeMappings[L"Height"].unit, kvon::UOM_Meter);
    EXPECT_TRUE(a->attributeMappings[L"Height"].expression.empty());
    EXPECT_EQ(b->attributeMappings[L"Height"].expression, L"OLD");
    b->attributeMappings[L"Height"].unit = kvon::UOM_Foot;
    manager->setExpression(height, QStringLiteral("H"));
    EXPECT_EQ(a->attributeMappings[L"Height"].unit, kvon::UOM_Meter);
    EXPECT_EQ(b->attributeMappings[L"Height"].unit, kvon::UOM_Foot);
    EXPECT_EQ(b->attributeMappings[L"Height"].expression, L"H");

    // The suggestions the dialog seeds reach the editors.
    auto* factory = dialog.findChild<kvon::MappingEditorFactory*>();
    std::unique_ptr<QWidget> color(factory->createEditor(manager->attributeProperty(kvon::Building::_BaseColor()), &dialog));
    auto* colorEdit = qobject_cast<kvon::ExpressionLineEdit*>(color.get());
    ASSERT_NE(colorEdit, nullptr);
    EXPECT_EQ(colorEdit->suggestions(), std::vector<std::wstring>{L"randomFacadeColor()"});
    std::unique_ptr<QWidget> rule(factory->createEditor(manager->attributeProperty(kvon::CityFeature::_RuleStyle()), &dialog));
    auto* ruleEdit = qobject_cast<kvon::ExpressionLineEdit*>(rule.get());
    ASSERT_NE(ruleEdit, nullptr);
    EXPECT_EQ(ruleEdit->suggestions(), std::vector<std::wstring>{L"randomFacadeStyle()"});
}

TEST_F(DsFdoPagesTest, TheUnitButtonOfALengthCellShowsTheCommonUnitAndWritesTheChosenOneIntoEverySource)
{
    const auto a = into(QStringLiteral("A"), L"Building");
    const auto b = into(QStringLiteral("B"), L"Building");
    a->attributeMappings[L"Height"] = {L"H", kvon::UOM_Foot};
    b->attributeMappings[L"Height"] = {L"H", kvon::UOM_Foot};
    kvon::DsConfigList configs{a, b};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    auto* factory = dialog.findChild<kvon::MappingEditorFactory*>();
    QtProperty* height = manager->attributeProperty(L"Height");
    EXPECT_EQ(manager->unitType(height), kvon::UT_Length) << "the schema's unit type of the attribute";
    std::unique_ptr<QWidget> widget(factory->createEditor(height, &dialog));
    auto* cell = qobject_cast<kvon::ExpressionLineEdit*>(widget.get());
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->unitAction(), nullptr);
    EXPECT_EQ(cell->unit(), kvon::UOM_Foot);
    EXPECT_EQ(cell->currentText(), QStringLiteral("H")) << "the unit stays apart from the expression";

    // Choosing metres from the button's menu writes only the unit, into both.
    QMenu* menu = cell->unitAction()->menu();
    ASSERT_NE(menu, nullptr);
    QAction* metres = nullptr;
    for (QAction* choice : menu->actions())
        if (choice->data().toInt() == kvon::UOM_Meter)
            metres = choice;
    ASSERT_NE(metres, nullptr);
    metres->trigger();
    EXPECT_EQ(a->attributeMappings[L"Height"].unit, kvon::UOM_Meter);
    EXPECT_EQ(b->attributeMappings[L"Height"].unit, kvon::UOM_Meter);
    EXPECT_EQ(b->attributeMappings[L"Height"].expression, L"H");
    EXPECT_EQ(cell->unit(), kvon::UOM_Meter);

    // Sources that differ in unit show none; a number as the expression is left as typed.
    b->attributeMappings[L"Height"].unit = kvon::UOM_Foot;
    factory->onValueChanged(height);
    EXPECT_EQ(cell->unit(), kvon::UOM_None);
    a->attributeMappings[L"Height"] = {L"12", kvon::UOM_Meter};
    b->attributeMappings[L"Height"] = {L"12", kvon::UOM_Meter};
    factory->onValueChanged(height);
    EXPECT_EQ(cell->currentText(), QStringLiteral("12"));
    EXPECT_EQ(cell->unit(), kvon::UOM_Meter);

    // An attribute without a unit type has no unit button.
    std::unique_ptr<QWidget> nameCell(factory->createEditor(manager->attributeProperty(kvon::CityObject::_Name()), &dialog));
    EXPECT_EQ(qobject_cast<kvon::ExpressionLineEdit*>(nameCell.get())->unitAction(), nullptr);
}

TEST_F(DsFdoPagesTest, TheAbsoluteRoofHeightIsACheckBoxOverEveryConfiguration)
{
    const auto a = into(QStringLiteral("A"), L"Building");
    const auto b = into(QStringLiteral("B"), L"Building");
    a->attributeMappings[kvon::Building::_RoofHeightAbsolute()] = {L"true", kvon::UOM_None};
    kvon::DsConfigList configs{a, b};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    auto* factory = dialog.findChild<kvon::MappingEditorFactory*>();
    QtProperty* absolute = manager->attributeProperty(kvon::Building::_RoofHeightAbsolute());
    std::unique_ptr<QWidget> editor(factory->createEditor(absolute, &dialog));
    auto* box = qobject_cast<QCheckBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    box->click();
    EXPECT_FALSE(box->isTristate());
    EXPECT_EQ(a->attributeMappings[kvon::Building::_RoofHeightAbsolute()].expression, L"TRUE");
    EXPECT_EQ(b->attributeMappings[kvon::Building::_RoofHeightAbsolute()].expression, L"TRUE");
    EXPECT_EQ(box->checkState(), Qt::Checked);

    // A destroyed editor gets no more refreshes.
    editor.reset();
    manager->setExpression(absolute, QStringLiteral("FALSE"));
    EXPECT_EQ(a->attributeMappings[kvon::Building::_RoofHeightAbsolute()].expression, L"FALSE");
}

TEST_F(DsFdoPagesTest, PipelineHeightsAreEitherPipeInvertsOrOffsets)
{
    const auto a = into(QStringLiteral("A"), L"Pipeline");
    const auto b = into(QStringLiteral("B"), L"Pipeline");
    a->attributeMappings[kvon::Pipeline::_ElevationOffsetFrom()] = {L"FROM_Z", kvon::UOM_Meter};
    kvon::DsConfigList configs{a, b};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    auto* factory = dialog.findChild<kvon::MappingEditorFactory*>();
    ASSERT_TRUE(manager && factory);
    kvon::PipelineMappingManager* pipes = manager->subManager(kvon::ClassType_Pipeline);
    ASSERT_NE(pipes, nullptr);
    EXPECT_EQ(manager->subManager(kvon::ClassType_Pipeline), pipes);
    QtProperty* frame = pipes->addProperty(QString());
    QtProperty* named = pipes->addProperty(QStringLiteral("x"));
    auto* pipeFactory = new kvon::PipelineMappingEditorFactory(factory);
    QtTreePropertyBrowser browser;
    browser.setFactoryForManager(pipes, pipeFactory);
    EXPECT_EQ(pipeFactory->createEditor(named, &browser), nullptr);

    QtProperty* from = manager->attributeProperty(kvon::Pipeline::_ElevationOffsetFrom());
    const auto open = [&] {
        std::unique_ptr<QWidget> widget(pipeFactory->createEditor(frame, &browser));
        return widget;
    };
    {
        std::unique_ptr<QWidget> widget = open();
        ASSERT_NE(widget, nullptr);
        auto* invert = widget->findChild<QRadioButton*>(QStringLiteral("elevationInvert"));
        auto* offset = widget->findChild<QRadioButton*>(QStringLiteral("elevationOffset"));
        auto* invertRows = widget->findChild<QtTreePropertyBrowser*>(QStringLiteral("invert"));
        auto* offsetRows = widget->findChild<QtTreePropertyBrowser*>(QStringLiteral("offset"));
        ASSERT_TRUE(invert && offset && invertRows && offsetRows);
        EXPECT_TRUE(invert->isChecked());
        EXPECT_FALSE(invertRows->isHidden());
        EXPECT_TRUE(offsetRows->isHidden());
        EXPECT_EQ(invertRows->properties().size(), 2);
        EXPECT_EQ(offsetRows->properties().size(), 3);
        EXPECT_EQ(from->propertyName(), QStringLiteral("Elevation From"));

        offset->click();
        EXPECT_FALSE(a->pipeInvert);
        EXPECT_FALSE(b->pipeInvert);
        EXPECT_TRUE(invertRows->isHidden());
        EXPECT_FALSE(offsetRows->isHidden());
        EXPECT_NE(from->propertyName(), QStringLiteral("Elevation From"));
        EXPECT_EQ(a->attributeMappings[kvon::Pipeline::_ElevationOffsetFrom()].expression, L"FROM_Z")
            << "the choice writes only the flag";
        EXPECT_EQ(a->attributeMappings[kvon::Pipeline::_ElevationOffsetFrom()].unit, kvon::UOM_Meter);
        invert->click();
        EXPECT_TRUE(a->pipeInvert && b->pipeInvert);
        EXPECT_EQ(from->propertyName(), QStringLiteral("Elevation From"));
    }

    // Mixed choices: nothing can be chosen, the flags stay.
    b->pipeInvert = false;
    manager->setConfigs({a, b});
    std::unique_ptr<QWidget> widget = open();
    auto* offset = widget->findChild<QRadioButton*>(QStringLiteral("elevationOffset"));
    EXPECT_FALSE(offset->isCheckable());
    offset->click();
    EXPECT_TRUE(a->pipeInvert);
    EXPECT_FALSE(b->pipeInvert);
    EXPECT_TRUE(widget->findChild<QtTreePropertyBrowser*>(QStringLiteral("invert"))->properties().isEmpty());
}

// The table page's rows: each group's text with the names of its rows.
std::vector<std::pair<QString, QStringList>> tableGroups(const DataSourceConfigurationDlg& dialog)
{
    std::vector<std::pair<QString, QStringList>> out;
    auto* table = dialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("mappingTable"));
    for (QtProperty* group : table ? table->properties() : QList<QtProperty*>()) {
        QStringList rows;
        for (QtProperty* row : group->subProperties())
            rows << row->propertyName();
        out.emplace_back(group->propertyName(), rows);
    }
    return out;
}

TEST_F(DsFdoPagesTest, TheTablePageGroupsTheAttributesByCategoryInTheOrderOfTheirPriorities)
{
    // Alpha and Beta each first stored at the same place of a class: equal priorities.
    for (const auto& [name, columns] : std::vector<std::pair<std::wstring, std::vector<fdo::ColumnDef>>>{
             {L"One", {{L"Alpha", fdo::DataType_String}}},
             {L"Two", {{L"Beta", fdo::DataType_String}}},
             {L"Tower",
              {{kvon::CityObject::_DataSourceID(), fdo::DataType_String},
               {L"Height", fdo::DataType_Double},
               {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
               {L"Beta", fdo::DataType_String},
               {L"Alpha", fdo::DataType_String},
               {kvon::CityObject::_Name(), fdo::DataType_String},
               {kvon::CityObject::_Link(), fdo::DataType_String},
               {L"ModelUri", fdo::DataType_String},
               {L"ModelTransform", fdo::DataType_String},
               {L"NumberOfTriangles", fdo::DataType_Int32},
               {kvon::CityObject::_ExternalID(), fdo::DataType_String}}}})
        ASSERT_GE(model->Db()->AddClass(name, kvon::ClassType_Building, columns), 0);
    const auto a = into(QStringLiteral("A"), L"Tower");
    kvon::DsConfigList configs{a};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    const auto shown = [manager](const std::wstring& attribute) {
        return manager->attributeProperty(attribute)->propertyName();
    };
    const std::vector<std::pair<QString, QStringList>> expected = {
        {QStringLiteral("General"), {shown(kvon::CityObject::_Name()), shown(L"Alpha"), shown(L"Beta")}},
        {QStringLiteral("Style"), {shown(kvon::CityFeature::_ManualStyle())}},
        {QStringLiteral("Geometry"), {shown(L"Height")}},
        {QStringLiteral("Data"), {shown(kvon::CityObject::_ExternalID())}}};
    EXPECT_EQ(tableGroups(dialog), expected) << "the link, the data source and the model's own columns are never listed; of Beta and Alpha "
                                                "(equal priorities) the later column comes first";

    // Another load of the same class keeps the very rows (and their open editors).
    auto* table = dialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("mappingTable"));
    const QList<QtProperty*> groups = table->properties();
    Q_EMIT manager->scriptChanged();
    EXPECT_EQ(table->properties(), groups);

    // A class the model does not know: no rows at all.
    const auto b = into(QStringLiteral("B"), L"Nowhere");
    kvon::DsConfigList unknown{b};
    DataSourceConfigurationDlg other(window);
    other.setImportConfigs(&unknown);
    EXPECT_TRUE(tableGroups(other).empty());
}

TEST_F(DsFdoPagesTest, ACustomScriptDisablesTheTablePageAndSettingsAreStoredWithTheRecord)
{
    const auto a = into(QStringLiteral("A"), L"Road");
    a->customScript = L"Road.Name = SOURCE.NAME;";
    a->drapeMode = 2;
    a->zExpression = L"Z + 1";
    a->sourceFilter = L"LANES > 1";
    a->hasCostData = true;
    a->avoidanceType = 1;
    a->pipeInvert = false;
    kvon::DsConfigList configs{a};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    auto* table = dialog.findChild<kvon::DsFdoTable*>();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->hasCustomScript());
    EXPECT_FALSE(table->isEnabled());

    ASSERT_TRUE(a->save(false));
    const auto stored = std::dynamic_pointer_cast<FdoDataImportConfig>(model->getDataImportConfig(a->id()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->customScript, a->customScript);
    EXPECT_EQ(stored->drapeMode, 2);
    EXPECT_EQ(stored->zExpression, L"Z + 1");
    EXPECT_EQ(stored->sourceFilter, L"LANES > 1");
    EXPECT_TRUE(stored->hasCostData);
    EXPECT_EQ(stored->avoidanceType, 1);
    EXPECT_FALSE(stored->pipeInvert);

    a->customScript.clear();
    Q_EMIT dialog.findChild<kvon::MappingManager*>()->scriptChanged();
    EXPECT_FALSE(table->hasCustomScript());
    EXPECT_TRUE(table->isEnabled());
}

struct ScriptPage {
    QPushButton* edit = nullptr;
    QPushButton* revert = nullptr;
    JSEdit* script = nullptr;
    kvon::DsFdoScript* page = nullptr;

    explicit ScriptPage(const DataSourceConfigurationDlg& dialog)
        : edit(dialog.findChild<QPushButton*>(QStringLiteral("btnEdit")))
        , revert(dialog.findChild<QPushButton*>(QStringLiteral("btnRevert")))
        , script(dialog.findChild<JSEdit*>(QStringLiteral("edtScript")))
        , page(dialog.findChild<kvon::DsFdoScript*>())
    {
    }
    bool valid() const { return edit && revert && script && page; }
    // Edit, Revert, editor enabled.
    std::tuple<bool, bool, bool> states() const
    {
        return {edit->isEnabled(), revert->isEnabled(), script->isEnabled()};
    }
};

TEST_F(DsFdoPagesTest, TheScriptPageTakesOverTheWrittenScriptWritesItOnLeavingAndRevertsToTheMappings)
{
    const auto a = into(QStringLiteral("A"), L"Road");
    a->attributeMappings[L"Name"] = {L"NAME", kvon::UOM_None};
    auto source = std::make_shared<fdo::TableDef>(L"Streets");
    source->AddColumn({L"NAME", fdo::DataType_String});
    source->AddColumn({L"LANES", fdo::DataType_Int32});
    a->setSrcTable(source);
    kvon::DsConfigList configs{a};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    ASSERT_TRUE(tabTexts(dialog).contains(QStringLiteral("Script")));
    ScriptPage page(dialog);
    ASSERT_TRUE(page.valid());
    const QString written = QStringLiteral("Road.Name = SOURCE.NAME;\n");
    EXPECT_EQ(page.script->toPlainText(), written);
    EXPECT_EQ(page.states(), std::make_tuple(true, false, false)) << "written from the mappings: read-only";

    // The editor offers the source columns and the target's attributes.
    auto* completer = page.script->findChild<JSCompleter*>();
    ASSERT_TRUE(completer);
    const auto offered = [completer](const char* prefix) {
        completer->fillCompletions(QString::fromLatin1(prefix));
        QStringList words;
        for (int i = 0; i < completer->count(); ++i)
            words << completer->item(i)->text();
        return words;
    };
    EXPECT_EQ(offered("SOURCE."), (QStringList{"SOURCE.LANES", "SOURCE.NAME"}));
    EXPECT_TRUE(offered("Road.").contains(QStringLiteral("Road.Lanes")));

    auto* general = dialog.findChild<kvon::DsFdoGeneral*>();
    auto* table = dialog.findChild<kvon::DsFdoTable*>();
    ASSERT_TRUE(general && table);
    page.edit->click();
    EXPECT_EQ(a->customScript, written.toStdWString());
    EXPECT_EQ(page.states(), std::make_tuple(false, true, true));
    EXPECT_FALSE(general->isEnabled());
    EXPECT_FALSE(table->isEnabled());

    // Typing writes nothing until the editor loses the focus.
    window->show();
    page.script->setFocus();
    page.script->appendPlainText(QStringLiteral("Road.Lanes = 2;"));
    EXPECT_EQ(a->customScript, written.toStdWString());
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(page.script, &out);
    EXPECT_EQ(a->customScript, page.script->toPlainText().toStdWString());
    EXPECT_NE(a->customScript.find(L"Road.Lanes = 2;"), std::wstring::npos);

    page.revert->click();
    EXPECT_TRUE(a->customScript.empty());
    EXPECT_EQ(page.script->toPlainText(), written);
    EXPECT_EQ(page.states(), std::make_tuple(true, false, false));
    EXPECT_TRUE(general->isEnabled());
}

TEST_F(DsFdoPagesTest, TheScriptPageShowsDifferingScriptsAsMultipleValuesAndMixedClassesDisableIt)
{
    const auto a = into(QStringLiteral("A"), L"Road");
    const auto b = into(QStringLiteral("B"), L"Road");
    const auto c = into(QStringLiteral("C"), L"Road");
    a->customScript = L"Road.Name = 'A';";
    b->customScript = L"Road.Name = 'B';";
    c->customScript = a->customScript;
    {
        kvon::DsConfigList configs{a, b, c};
        DataSourceConfigurationDlg dialog(window);
        dialog.setImportConfigs(&configs);
        ScriptPage page(dialog);
        ASSERT_TRUE(page.valid());
        EXPECT_EQ(page.script->toPlainText(), kvon::MultiValueBase::MultipleValuesString());
        EXPECT_EQ(page.states(), std::make_tuple(false, true, false));
    }
    {
        // Equal scripts, one of them written from the mappings.
        b->customScript.clear();
        b->attributeMappings[L"Name"] = {L"'A'", kvon::UOM_None};
        a->customScript = c->customScript = L"Road.Name = \"A\";\n";
        kvon::DsConfigList configs{a, b, c};
        DataSourceConfigurationDlg dialog(window);
        dialog.setImportConfigs(&configs);
        ScriptPage page(dialog);
        ASSERT_TRUE(page.valid());
        EXPECT_EQ(page.script->toPlainText().toStdWString(), a->customScript);
        EXPECT_EQ(page.states(), std::make_tuple(true, true, false));
    }
    {
        const auto building = into(QStringLiteral("D"), L"Building");
        kvon::DsConfigList configs{a, building};
        DataSourceConfigurationDlg dialog(window);
        dialog.setImportConfigs(&configs);
        ScriptPage page(dialog);
        ASSERT_TRUE(page.valid());
        EXPECT_FALSE(page.page->isEnabled());
    }
}

} // namespace

namespace {

// A placed source whose kind takes only some of the placement.
class PartlyPlacedConfig : public kvon::api::DataImportConfig {
public:
    PartlyPlacedConfig(kvon::api::CoreModel* model, int capabilities)
        : DataImportConfig(model)
        , m_capabilities(capabilities)
    {
    }
    int getGeoLocationCapabilities() const override { return m_capabilities; }

private:
    int m_capabilities;
};

void geoLocEnter(QWidget& page, const char* name, const QString& text)
{
    auto* edit = page.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
    edit->setModified(true);
    Q_EMIT edit->editingFinished();
}

bool geoLocEnabled(const QWidget& page, const char* name)
{
    auto* widget = page.findChild<QWidget*>(QString::fromLatin1(name));
    return widget && widget->isEnabledTo(const_cast<QWidget*>(&page));
}

TEST_F(DsFdoPagesTest, AnArbitrarySourceNeedsAPositionInARealSystemAndCanBePlacedInteractively)
{
    // Feature data is reprojected, never placed: nothing to position.
    const auto road = into(QStringLiteral("R"), L"Road");
    kvon::DsConfigList roads{road};
    {
        DataSourceConfigurationDlg dialog(window);
        dialog.setImportConfigs(&roads);
        EXPECT_EQ(tabTexts(dialog).mid(0, 2), (QStringList{QStringLiteral("Common"), QStringLiteral("Geo Location")}));
        for (const char* box : {"posBox", "offBox", "sclBox", "rotBox", "btnPlacing"})
            EXPECT_FALSE(geoLocEnabled(dialog, box)) << box;
        EXPECT_TRUE(closeAndRefreshEnabled(dialog));
    }

    kvon::GeometryBuffer boundary(kvon::BBox2d(kvon::Vec2d(0.0, 0.0), kvon::Vec2d(100.0, 100.0)));
    model->setBoundary(&boundary);
    auto placed = std::make_shared<kvon::api::DataImportConfig>(model);
    placed->targetClassName = L"Building";
    placed->srcCS = kvon::SRSCoordSys::Create(L"XY-M");
    ASSERT_TRUE(placed->srcCS && placed->srcCS->IsArbitrary());
    kvon::DsConfigList configs{placed};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    EXPECT_TRUE(geoLocEnabled(dialog, "posBox"));
    EXPECT_FALSE(closeAndRefreshEnabled(dialog)) << "no real system for the position";
    placed->coordinateSystem = L"EPSG:32633";
    geoLocEnter(dialog, "posZ", QString()); // any mandatory edit re-checks the page
    EXPECT_TRUE(closeAndRefreshEnabled(dialog));

    geoLocEnter(dialog, "posX", QString());
    EXPECT_TRUE(std::isnan(placed->position.x));
    EXPECT_FALSE(closeAndRefreshEnabled(dialog));
    geoLocEnter(dialog, "posX", QStringLiteral("100"));
    EXPECT_EQ(placed->position.x, 100.0);
    EXPECT_TRUE(closeAndRefreshEnabled(dialog));
    geoLocEnter(dialog, "offX", QStringLiteral("5"));
    geoLocEnter(dialog, "rotZ", QStringLiteral("30"));
    geoLocEnter(dialog, "sclY", QStringLiteral("2"));
    EXPECT_EQ(placed->translationX, 5.0);
    EXPECT_EQ(placed->rotationZ, 30.0);
    EXPECT_EQ(placed->scaleY, 2.0);
    EXPECT_EQ(placed->scaleX, 1.0);

    ASSERT_TRUE(geoLocEnabled(dialog, "btnPlacing"));
    datasourcetest::ModalAnswer<DataSourceConfigurationDlg> answer([](DataSourceConfigurationDlg& shown) {
        shown.findChild<QPushButton*>(QStringLiteral("btnPlacing"))->click();
    });
    EXPECT_EQ(dialog.exec(), 4);

    // A kind that takes only X and Y.
    auto partly = std::make_shared<PartlyPlacedConfig>(model, 0x2);
    partly->targetClassName = L"Building";
    partly->srcCS = placed->srcCS;
    kvon::DsConfigList onlyXY{partly};
    DataSourceConfigurationDlg limited(window);
    limited.setImportConfigs(&onlyXY);
    EXPECT_TRUE(geoLocEnabled(limited, "posX") && geoLocEnabled(limited, "posY"));
    for (const char* off : {"posZ", "boxAnchorType", "offBox", "sclBox", "rotBox"})
        EXPECT_FALSE(geoLocEnabled(limited, off)) << off;

    // Without a model boundary nothing can be placed.
    model->setBoundary(nullptr);
    DataSourceConfigurationDlg unbounded(window);
    unbounded.setImportConfigs(&configs);
    EXPECT_TRUE(geoLocEnabled(unbounded, "posBox"));
    EXPECT_FALSE(geoLocEnabled(unbounded, "btnPlacing"));
}

} // namespace

namespace {

TEST_F(DsFdoPagesTest, TheSourcePageSetsDrapingForEverySourceAndOffersZOnlyAtAnElevation)
{
    const auto a = into(QStringLiteral("A"), L"Road");
    const auto b = into(QStringLiteral("B"), L"Road");
    a->drapeMode = 2;
    b->drapeMode = 0;
    a->zExpression = L"Z";
    a->sourceFilter = L"LANES > 1";
    kvon::DsConfigList configs{a, b};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    EXPECT_EQ(tabTexts(dialog), (QStringList{QStringLiteral("Common"), QStringLiteral("Geo Location"),
                                             QStringLiteral("Source"), QStringLiteral("Tooltip"),
                                             QStringLiteral("Table"), QStringLiteral("Script")}))
        << "Geo Location comes before Source: same order, registered first";
    auto* drape = dialog.findChild<kvon::ExtendedComboBox*>(QStringLiteral("cbType"));
    auto* z = dialog.findChild<QWidget*>(QStringLiteral("edtZExpr"));
    ASSERT_TRUE(drape && z);
    EXPECT_FALSE(z->isEnabled());
    EXPECT_EQ(drape->lineEdit()->placeholderText(), kvon::MultiValueBase::MultipleValuesString());

    const int atElevation = drape->findText(QStringLiteral("Set Elevation"));
    ASSERT_GE(atElevation, 0);
    drape->setCurrentIndex(atElevation);
    Q_EMIT drape->activated(atElevation);
    EXPECT_EQ(a->drapeMode, 2);
    EXPECT_EQ(b->drapeMode, 2);
    EXPECT_TRUE(a->drapeModeSet && b->drapeModeSet);
    EXPECT_TRUE(z->isEnabled());
    EXPECT_EQ(a->zExpression, L"Z") << "choosing a mode leaves the expressions";
    EXPECT_TRUE(b->zExpression.empty());
    EXPECT_EQ(a->sourceFilter, L"LANES > 1");

    auto* polygons = dialog.findChild<QCheckBox*>(QStringLiteral("cbLineToPolygon"));
    polygons->click();
    EXPECT_TRUE(a->convertClosedPolylines && b->convertClosedPolylines);
    EXPECT_TRUE(a->polylineConversionSet && b->polylineConversionSet);

    auto* filter = dialog.findChild<kvon::ExpressionLineEdit*>(QStringLiteral("edtFilter"));
    ASSERT_NE(filter, nullptr);
    filter->lineEdit()->setText(QStringLiteral("LANES = 2"));
    filter->lineEdit()->setModified(true);
    Q_EMIT filter->lineEdit()->editingFinished();
    EXPECT_EQ(a->sourceFilter, L"LANES = 2");
    EXPECT_EQ(b->sourceFilter, L"LANES = 2");
}

TEST_F(DsFdoPagesTest, ChoosingTheDrapeANewSourceShowsMakesItsImportDrape)
{
    const auto fresh = into(QStringLiteral("F"), L"Road");
    ASSERT_FALSE(fresh->drapeModeSet);
    kvon::DsConfigList configs{fresh};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    auto* drape = dialog.findChild<kvon::ExtendedComboBox*>(QStringLiteral("cbType"));
    ASSERT_NE(drape, nullptr);
    EXPECT_EQ(drape->currentText(), QStringLiteral("Drape"));
    const int draped = drape->findText(QStringLiteral("Drape"));
    ASSERT_GE(draped, 0);
    drape->setCurrentIndex(draped);
    Q_EMIT drape->activated(draped);
    EXPECT_EQ(fresh->drapeMode, 1);
    EXPECT_TRUE(fresh->drapeModeSet) << "the mode shown is now the import's";
}

} // namespace

namespace {

QPlainTextEdit* toolTipText(QWidget& dialog, const char* editor)
{
    auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(editor));
    return widget ? widget->findChild<QPlainTextEdit*>(QStringLiteral("htmlText")) : nullptr;
}

TEST_F(DsFdoPagesTest, TheTooltipPageEditsEveryTooltipAndShowsProximityOnlyForPointsOfInterest)
{
    if (model->Db()->GetClassType(L"PointOfInterest") < 0) {
        ASSERT_GE(model->Db()->AddClass(L"PointOfInterest", kvon::ClassType_PointOfInterest, {}), 0);
    }
    const auto a = into(QStringLiteral("A"), L"PointOfInterest");
    const auto b = into(QStringLiteral("B"), L"PointOfInterest");
    a->toolTip = L"<b>{Name}</b>";
    b->toolTip = L"other";
    kvon::DsConfigList configs{a, b};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    ASSERT_TRUE(tabTexts(dialog).contains(QStringLiteral("Tooltip"))) << tabTexts(dialog).join(',').toStdString();
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("proximityEdit"))->isHidden());
    QPlainTextEdit* tip = toolTipText(dialog, "toolTipEdit");
    auto* link = dialog.findChild<kvon::LinkEdit*>(QStringLiteral("linkEdit"));
    ASSERT_TRUE(tip && link);
    const QColor grey(Qt::gray);
    // The HTML editor shows a state as its placeholder, the link edit as its text; both grey.
    EXPECT_TRUE(tip->toPlainText().isEmpty());
    EXPECT_EQ(tip->placeholderText(), kvon::MultiValueBase::MultipleValuesString());
    EXPECT_EQ(tip->palette().color(QPalette::Text), grey);
    EXPECT_EQ(link->toPlainText(), kvon::MultiValueBase::EmptyValueString());
    EXPECT_EQ(link->palette().color(QPalette::Text), grey);
    EXPECT_FALSE(link->htmlHighlighting());

    // Entering and leaving without typing writes nothing and shows the state again.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason), out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(tip, &in);
    EXPECT_TRUE(tip->placeholderText().isEmpty());
    EXPECT_NE(tip->palette().color(QPalette::Text), grey);
    QCoreApplication::sendEvent(tip, &out);
    EXPECT_EQ(a->toolTip, L"<b>{Name}</b>");
    EXPECT_EQ(b->toolTip, L"other");
    EXPECT_EQ(tip->placeholderText(), kvon::MultiValueBase::MultipleValuesString());
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    int edits = 0;
    QObject::connect(link, &kvon::ToolTipEdit::editingFinished, [&edits] { ++edits; });
    QCoreApplication::sendEvent(link, &popup);
    EXPECT_EQ(edits, 0) << "a popup (the context menu) does not end the edit";

    QCoreApplication::sendEvent(link, &in);
    EXPECT_TRUE(link->toPlainText().isEmpty()) << "the state text goes when entering";
    EXPECT_TRUE(link->htmlHighlighting());
    // An inserted attribute takes the form a feature's link is filled from.
    link->setPlainText(QStringLiteral("https://example.org/"));
    link->moveCursor(QTextCursor::End);
    link->insertColumn(QStringLiteral("Name"));
    QCoreApplication::sendEvent(link, &out);
    EXPECT_EQ(a->link, L"https://example.org/%Name%");
    EXPECT_EQ(b->link, a->link);
    EXPECT_EQ(link->toPlainText(), QStringLiteral("https://example.org/%Name%"));
    ASSERT_TRUE(a->save(false));
    EXPECT_EQ(model->getDataImportConfig(a->id())->link, a->link) << "stored with the record";

    // Roads have no proximity; a class outside the set hides the page.
    const auto road = into(QStringLiteral("R"), L"Road");
    kvon::DsConfigList mixed{a, road};
    DataSourceConfigurationDlg both(window);
    both.setImportConfigs(&mixed);
    ASSERT_TRUE(tabTexts(both).contains(QStringLiteral("Tooltip")));
    EXPECT_TRUE(both.findChild<QWidget*>(QStringLiteral("proximityEdit"))->isHidden());
    const auto terrain = into(QStringLiteral("T"), L"DataSource");
    kvon::DsConfigList others{terrain};
    DataSourceConfigurationDlg hidden(window);
    hidden.setImportConfigs(&others);
    EXPECT_FALSE(tabTexts(hidden).contains(QStringLiteral("Tooltip")));
}

} // namespace

namespace {

QStringList generalRows(const QtTreePropertyBrowser& browser)
{
    QStringList rows;
    for (QtProperty* row : browser.properties()) {
        rows << row->propertyName();
        for (QtProperty* sub : row->subProperties())
            rows << QStringLiteral("  ") + sub->propertyName();
    }
    return rows;
}

TEST_F(DsFdoPagesTest, ABarriersRuleStyleOfA3DModelAddsTheRotationAndFillsAnEmptySpacingButOpeningChangesNothing)
{
    kvon::MarrowUIWrapper* styles = model->GetStyleUIWrapper();
    ASSERT_NE(styles, nullptr);
    kvon::MarrowUIWrapper::StyleQueries queries;
    queries.isValidStyle = [](const std::wstring& id, kvon::StyleType type) { return id == L"Posts" && int(type) == 9; };
    styles->setStyleQueries(queries);
    ASSERT_GE(model->Db()->AddClass(L"Fences", kvon::ClassType_Barrier,
                                    {{kvon::CityFeature::_RuleStyle(), fdo::DataType_String},
                                     {kvon::CityFeature::_Spacing(), fdo::DataType_Double},
                                     {L"ModelRotateZ", fdo::DataType_Double}}),
              0);
    const auto a = into(QStringLiteral("A"), L"Fences");
    a->attributeMappings[kvon::CityFeature::_RuleStyle()] = {L"'Hedge'", kvon::UOM_None};
    a->attributeMappings[kvon::CityFeature::_Spacing()] = {L"SPACING", kvon::UOM_None};
    kvon::DsConfigList configs{a};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    EXPECT_EQ(a->attributeMappings[kvon::CityFeature::_Spacing()].expression, L"SPACING")
        << "the user's spacing survives the dialog opening on a style that is no 3-D model";
    auto* style = dialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("style"));
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    ASSERT_TRUE(style && manager);
    const QString rotation = QStringLiteral("  ") + manager->attributeProperty(L"ModelRotateZ")->propertyName();
    EXPECT_FALSE(generalRows(*style).contains(rotation));

    QtProperty* rule = manager->attributeProperty(kvon::CityFeature::_RuleStyle());
    QtProperty* spacing = manager->attributeProperty(kvon::CityFeature::_Spacing());
    manager->setExpression(spacing, QString());
    manager->setExpression(rule, QStringLiteral("'Posts'"));
    EXPECT_TRUE(generalRows(*style).contains(rotation));
    EXPECT_EQ(a->attributeMappings[kvon::CityFeature::_Spacing()].expression, L"10") << "an empty spacing gets 10";
    manager->setExpression(spacing, QStringLiteral("4"));
    manager->setExpression(rule, QStringLiteral("Posts"));
    EXPECT_EQ(a->attributeMappings[kvon::CityFeature::_Spacing()].expression, L"4") << "a spacing is kept";

    manager->setExpression(rule, QStringLiteral("'Hedge'"));
    EXPECT_FALSE(generalRows(*style).contains(rotation));
    EXPECT_TRUE(a->attributeMappings[kvon::CityFeature::_Spacing()].expression.empty())
        << "a style that is no 3-D model places nothing at a spacing";
}

TEST_F(DsFdoPagesTest, TheCommonPageShowsTheRowsTheTargetClassHasAndThePipelineHeightChoice)
{
    ASSERT_GE(model->Db()->AddClass(L"Houses", kvon::ClassType_Building,
                                    {{L"Name", fdo::DataType_String},
                                     {kvon::CityFeature::_RuleStyle(), fdo::DataType_String},
                                     {kvon::Building::_BaseColor(), fdo::DataType_String},
                                     {kvon::Building::_RoofHeight(), fdo::DataType_Double}}),
              0);
    const auto a = into(QStringLiteral("A"), L"Houses");
    kvon::DsConfigList configs{a};
    DataSourceConfigurationDlg dialog(window);
    dialog.setImportConfigs(&configs);
    ASSERT_EQ(tabTexts(dialog).value(0), QStringLiteral("Common"));
    auto* general = dialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("general"));
    auto* style = dialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("style"));
    auto* specific = dialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("specific"));
    ASSERT_TRUE(general && style && specific);
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    const auto name = [manager](const std::wstring& attribute) {
        return manager->attributeProperty(attribute)->propertyName();
    };
    EXPECT_TRUE(generalRows(*general).contains(name(L"Name")));
    // Only the attributes the class has: a mapping of another would fail the import.
    const QStringList buildingRows = generalRows(*specific);
    EXPECT_EQ(buildingRows, QStringList{name(kvon::Building::_RoofHeight())});
    EXPECT_EQ(generalRows(*style), (QStringList{QStringLiteral("Style"),
                                               QStringLiteral("  ") + name(kvon::CityFeature::_RuleStyle()),
                                               QStringLiteral("  ") + name(kvon::Building::_BaseColor())}));
    // The row on this page is the Table page's row: an entry shows on both.
    manager->setExpression(manager->attributeProperty(kvon::Building::_RoofHeight()), QStringLiteral("RH"));
    EXPECT_EQ(a->attributeMappings[kvon::Building::_RoofHeight()].expression, L"RH");

    // Land areas: the rule grading beside the rule style.
    ASSERT_GE(model->Db()->AddClass(L"Grading", kvon::ClassType_LandArea,
                                    {{kvon::CityFeature::_RuleStyle(), fdo::DataType_String},
                                     {L"RuleGradingBehavior", fdo::DataType_String}}),
              0);
    const auto land = into(QStringLiteral("L"), L"Grading");
    kvon::DsConfigList lands{land};
    DataSourceConfigurationDlg landDialog(window);
    landDialog.setImportConfigs(&lands);
    auto* landStyle = landDialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("style"));
    ASSERT_NE(landStyle, nullptr);
    auto* landManager = landDialog.findChild<kvon::MappingManager*>();
    EXPECT_EQ(generalRows(*landStyle),
              (QStringList{QStringLiteral("Style"),
                           QStringLiteral("  ") + landManager->attributeProperty(kvon::CityFeature::_RuleStyle())->propertyName(),
                           QStringLiteral("  ") + landManager->attributeProperty(L"RuleGradingBehavior")->propertyName()}));

    // Pipelines: the height choice under "Elevation".
    ASSERT_GE(model->Db()->AddClass(L"Pipes", kvon::ClassType_Pipeline,
                                    {{L"ElevationOffsetFrom", fdo::DataType_Double},
                                     {L"ElevationOffsetTo", fdo::DataType_Double}}),
              0);
    const auto pipe = into(QStringLiteral("P"), L"Pipes");
    kvon::DsConfigList pipes{pipe};
    DataSourceConfigurationDlg pipeDialog(window);
    pipeDialog.setImportConfigs(&pipes);
    auto* pipeSpecific = pipeDialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("specific"));
    ASSERT_NE(pipeSpecific, nullptr);
    const QList<QtProperty*> top = pipeSpecific->properties();
    ASSERT_FALSE(top.isEmpty());
    QtProperty* elevationGroup = nullptr;
    for (QtProperty* row : top)
        if (row->propertyName() == QStringLiteral("Elevation"))
            elevationGroup = row;
    ASSERT_NE(elevationGroup, nullptr) << generalRows(*pipeSpecific).join('|').toStdString();
    ASSERT_EQ(elevationGroup->subProperties().size(), 1);
    QtProperty* choice = elevationGroup->subProperties().front();
    EXPECT_TRUE(choice->propertyName().isEmpty());
    std::unique_ptr<QWidget> editor(pipeSpecific->createEditorFor(choice, pipeSpecific));
    ASSERT_NE(editor, nullptr);
    auto* offset = editor->findChild<QRadioButton*>(QStringLiteral("elevationOffset"));
    ASSERT_NE(offset, nullptr);
    offset->click();
    EXPECT_FALSE(pipe->pipeInvert);
}

TEST_F(DsFdoPagesTest, TheGeneralAndLifespanRowsAreThereForSourcesOfDifferentClassesOrOfNone)
{
    ASSERT_GE(model->Db()->AddClass(L"Huts", kvon::ClassType_Building,
                                    {{L"Name", fdo::DataType_String}, {L"CreationDate", fdo::DataType_String}}),
              0);
    ASSERT_GE(model->Db()->AddClass(L"Fields", kvon::ClassType_LandArea, {{L"Name", fdo::DataType_String}}), 0);
    const auto rowsOf = [this](kvon::DsConfigList configs) {
        DataSourceConfigurationDlg dialog(window);
        dialog.setImportConfigs(&configs);
        auto* general = dialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("general"));
        auto* lifespan = dialog.findChild<QtTreePropertyBrowser*>(QStringLiteral("lifespan"));
        EXPECT_TRUE(general && lifespan);
        return general && lifespan ? generalRows(*general) + generalRows(*lifespan) : QStringList();
    };
    const QStringList mixed = rowsOf({into(QStringLiteral("A"), L"Huts"), into(QStringLiteral("B"), L"Fields")});
    ASSERT_EQ(mixed.size(), 1) << mixed.join('|').toStdString();
    const QStringList none = rowsOf({into(QStringLiteral("C"), std::wstring())});
    EXPECT_EQ(none.size(), 5) << "no class chosen yet: every general and lifespan row";
    EXPECT_TRUE(none.contains(mixed.front())) << "the one attribute both classes have";
    EXPECT_EQ(rowsOf({into(QStringLiteral("D"), L"Huts")}).size(), 2);
}

} // namespace

namespace {

// A source whose table has geometry and whose file declares no system waits
// for one to be chosen; with one chosen, or without geometry, it passes.
TEST_F(DsFdoPagesTest, ASourceWithGeometryAndNoSystemOfItsOwnWaitsForOneToBeChosen)
{
    const auto road = into(QStringLiteral("G"), L"Road");
    auto table = std::make_shared<fdo::TableDef>(L"Streets");
    table->AddColumn({L"NAME", fdo::DataType_String});
    table->AddColumn({L"Geometry", fdo::DataType_BLOB});
    kvon::DsConfigList list{road};
    const auto passes = [&] {
        DataSourceConfigurationDlg dialog(window);
        dialog.setImportConfigs(&list);
        return closeAndRefreshEnabled(dialog);
    };

    road->setSrcTable(table, true);
    EXPECT_FALSE(passes()) << "no system to read the geometry in";
    road->srcCS = kvon::SRSCoordSys::Create(L"LL84");
    ASSERT_TRUE(road->srcCS);
    EXPECT_TRUE(passes());
    road->srcCS = nullptr;
    road->setSrcTable(table, false);
    EXPECT_TRUE(passes()) << "a table without geometry, or with a system of its own";
}

} // namespace
