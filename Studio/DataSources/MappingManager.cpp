#include "MappingManager.h"

#include "PipelineMappingManager.h"

#include <Framework/KvonApplication.h>
#include <Framework/MultiValueEditors/MultiValueBase.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/Utils/SchemaTranslator.h>
#include <Framework/Widgets/ExpressionLineEdit.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SchemaInfo.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>

namespace kvon {

namespace {

const Database* mappingActiveDb()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetActiveModelDb() : nullptr;
}

api::FdoDataImportConfig::SrcExpr& mappingEntry(api::FdoDataImportConfig& config, const std::wstring& attribute)
{
    const auto it = config.attributeMappings.find(attribute);
    if (it != config.attributeMappings.end())
        return it->second;
    return config.attributeMappings.emplace(attribute, api::FdoDataImportConfig::SrcExpr(std::wstring(), UOM_None))
        .first->second;
}

} // namespace

MappingManager::MappingManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
{
}

MappingManager::~MappingManager()
{
    // The base deletes the properties, which calls back into the maps.
    clear();
}

QtProperty* MappingManager::attributeProperty(const std::wstring& attribute)
{
    if (QtProperty* known = m_properties.value(attribute))
        return known;
    const Database* db = mappingActiveDb();
    const SchemaInfo* schema = db ? db->GetSchemaInfo() : nullptr;
    QString text = SchemaTranslator::Translate((schema ? schema->displayName(attribute) : attribute).c_str());
    if (text.isEmpty())
        text = QString::fromStdWString(attribute);
    QtProperty* property = addProperty(text);
    m_properties.insert(attribute, property);
    m_attributes[property] = attribute;
    m_unitTypes.insert(property, schema ? schema->unitType(attribute) : UT_None);
    return property;
}

void MappingManager::uninitializeProperty(QtProperty* property)
{
    const auto it = m_attributes.find(property);
    if (it != m_attributes.end()) {
        m_properties.remove(it->second);
        m_attributes.erase(it);
    }
    m_unitTypes.remove(property);
    m_suggestions.remove(property);
}

void MappingManager::setConfigs(const FdoConfigList& configs)
{
    m_configs = configs;
    m_sourceTable = fdo::TableDef();
    if (m_configs.size() == 1) {
        if (const fdo::TableDef* def = m_configs.front()->srcTable())
            m_sourceTable.CopyFrom(*def);
    } else if (!m_configs.empty()) {
        // Columns of the same name and type in every source table.
        std::vector<fdo::ColumnDef> common;
        bool first = true;
        for (const auto& config : m_configs) {
            const fdo::TableDef* def = config->srcTable();
            if (!def) {
                common.clear();
                break;
            }
            if (first) {
                common = def->Columns();
                first = false;
                continue;
            }
            common.erase(std::remove_if(common.begin(), common.end(),
                                        [def](const fdo::ColumnDef& column) {
                                            const int at = def->IndexOf(column.Name);
                                            return at < 0 || (*def)[at].Type != column.Type;
                                        }),
                         common.end());
        }
        m_sourceTable.SetName(L"CommonProperties");
        for (fdo::ColumnDef& column : common)
            m_sourceTable.AddColumn(std::move(column));
    }
    m_targetClassType = 0;
    const Database* db = mappingActiveDb();
    for (const auto& config : m_configs) {
        const ClassType type = db ? db->GetClassType(config->targetClassName) : 0;
        if (type <= 0 || (m_targetClassType != 0 && type != m_targetClassType)) {
            m_targetClassType = 0;
            break;
        }
        m_targetClassType = type;
    }
    Q_EMIT configsChanged();
}

const wchar_t* MappingManager::attributeText(const QtProperty* property) const
{
    const auto it = m_attributes.find(property);
    return it == m_attributes.end() ? L"" : it->second.c_str();
}

bool MappingManager::commonValue(const std::wstring& attribute, QString& text, Unit& unit, bool expressionOnly) const
{
    text.clear();
    bool first = true;
    for (const auto& config : m_configs) {
        QString value;
        Unit valueUnit = UOM_None;
        const auto it = config->attributeMappings.find(attribute);
        if (it != config->attributeMappings.end()) {
            valueUnit = it->second.unit;
            value = QString::fromStdWString(it->second.expression);
            if (!expressionOnly && valueUnit >= 0 && valueUnit < 48)
                value += QStringLiteral(" (%1)").arg(
                    QString::fromStdString(uiplatform::service::UIPlatform::GetTrUnitString(valueUnit, true)));
        }
        if (first) {
            text = value;
            unit = valueUnit;
            first = false;
        } else if (value != text || valueUnit != unit) {
            text = MultiValueBase::MultipleValuesString();
            unit = UOM_None;
            return false;
        }
    }
    return true;
}

bool MappingManager::propertyValue(QString& text, const QtProperty* property, Unit& unit, bool expressionOnly) const
{
    return commonValue(attributeName(property), text, unit, expressionOnly);
}

Unit MappingManager::displayUnit(const QtProperty* property) const
{
    return uiplatform::service::UIPlatform::GetUnit(unitType(property));
}

void MappingManager::setExpression(QtProperty* property, const QString& expression)
{
    if (m_attributes.find(property) == m_attributes.end())
        return;
    const std::wstring attribute = attributeName(property);
    const Unit display = displayUnit(property);
    for (const auto& config : m_configs) {
        api::FdoDataImportConfig::SrcExpr& entry = mappingEntry(*config, attribute);
        entry.expression = expression.toStdWString();
        // An entry that has a unit keeps it.
        if (display >= 0 && display < 48 && (entry.unit < 0 || entry.unit > 47))
            entry.unit = display;
    }
    Q_EMIT propertyChanged(property);
    Q_EMIT valueChanged(property);
}

void MappingManager::setUnit(QtProperty* property, int unit)
{
    if (m_attributes.find(property) == m_attributes.end())
        return;
    const std::wstring attribute = attributeName(property);
    for (const auto& config : m_configs)
        mappingEntry(*config, attribute).unit = static_cast<Unit>(unit);
    Q_EMIT propertyChanged(property);
    Q_EMIT valueChanged(property);
}

void MappingManager::setSuggestions(QtProperty* property, const std::vector<std::wstring>& suggestions)
{
    m_suggestions.insert(property, suggestions);
}

const std::vector<std::wstring>* MappingManager::suggestions(const QtProperty* property) const
{
    const auto it = m_suggestions.constFind(property);
    return it == m_suggestions.constEnd() ? nullptr : &it.value();
}

PipelineMappingManager* MappingManager::subManager(int classType)
{
    QtAbstractPropertyManager*& sub = m_subManagers[classType];
    if (!sub)
        sub = new PipelineMappingManager(this);
    return qobject_cast<PipelineMappingManager*>(sub);
}

bool MappingManager::hasVariousValues(const QtProperty* property) const
{
    QString text;
    Unit unit = UOM_None;
    return !propertyValue(text, property, unit, false);
}

QString MappingManager::valueText(const QtProperty* property) const
{
    QString text;
    Unit unit = UOM_None;
    propertyValue(text, property, unit, false);
    return text;
}

MappingEditorFactory::MappingEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<MappingManager>(parent)
{
}

MappingEditorFactory::~MappingEditorFactory() = default;

void MappingEditorFactory::connectPropertyManager(MappingManager* manager)
{
    m_manager = manager;
    connect(manager, &MappingManager::configsChanged, this, &MappingEditorFactory::onConfigsChanged);
    connect(manager, &MappingManager::valueChanged, this, &MappingEditorFactory::onValueChanged);
}

void MappingEditorFactory::disconnectPropertyManager(MappingManager* manager)
{
    m_manager = nullptr;
    disconnect(manager, nullptr, this, nullptr);
}

QWidget* MappingEditorFactory::createEditor(MappingManager* manager, QtProperty* property, QWidget* parent)
{
    const std::wstring attribute = manager->attributeName(property);
    QWidget* editor = nullptr;
    if (attribute == Building::_RoofHeightAbsolute()) {
        auto* box = new QCheckBox(parent);
        editor = box;
        m_editorProperties.insert(editor, property);
        refresh(box, property);
        connect(box, &QCheckBox::stateChanged, this, &MappingEditorFactory::onCheckStateEdited);
    } else {
        auto* edit = new ExpressionLineEdit(parent, nullptr, manager->unitType(property), false, false);
        editor = edit;
        edit->setMinimumWidth(120);
        // The attribute text must outlive the editor: the manager keeps it.
        edit->setAttribute(manager->attributeText(property));
        m_editorProperties.insert(editor, property);
        bind(edit);
        if (const std::vector<std::wstring>* suggested = manager->suggestions(property))
            edit->setSuggestions(*suggested);
        refresh(edit, property);
        connect(edit, &QComboBox::editTextChanged, this, &MappingEditorFactory::onValueEdited);
        connect(edit, &UnitComboBox::unitChanged, this, &MappingEditorFactory::onUnitEdited);
    }
    m_propertyEditors[property].insert(editor);
    connect(editor, &QObject::destroyed, this, &MappingEditorFactory::onEditorDestroyed);
    return editor;
}

void MappingEditorFactory::bind(QWidget* editor)
{
    if (auto* edit = qobject_cast<ExpressionLineEdit*>(editor)) {
        const fdo::DbHandle source = m_manager ? m_manager->sourceDatabase() : fdo::DbHandle();
        if (m_manager)
            edit->set(m_manager->sourceTable(), m_manager->targetClassType(), source.get());
    }
}

void MappingEditorFactory::refresh(QWidget* editor, QtProperty* property)
{
    if (!m_manager)
        return;
    QString text;
    Unit unit = UOM_None;
    const bool common = m_manager->propertyValue(text, property, unit, true);
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
        const bool blocked = box->blockSignals(true);
        if (common) {
            box->setTristate(false);
            box->setChecked(text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
        } else {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        }
        box->blockSignals(blocked);
    } else if (auto* edit = qobject_cast<ExpressionLineEdit*>(editor)) {
        QLineEdit* line = edit->lineEdit();
        if (!line)
            return;
        // The editor's own typing is left alone: it is what was written.
        if (common && line->text() != text)
            MultiValueBase::SetValue(line, text);
        else if (!common)
            MultiValueBase::SetMultiValue(line);
        edit->setUnit(common ? unit : UOM_None);
    }
}

void MappingEditorFactory::onValueEdited(const QString& value)
{
    auto* editor = qobject_cast<QWidget*>(sender());
    QtProperty* property = m_editorProperties.value(editor);
    if (m_manager && property)
        m_manager->setExpression(property, value);
}

void MappingEditorFactory::onUnitEdited(int unit)
{
    QtProperty* property = m_editorProperties.value(qobject_cast<QWidget*>(sender()));
    if (m_manager && property)
        m_manager->setUnit(property, Unit(unit));
}

void MappingEditorFactory::onCheckStateEdited(int state)
{
    auto* box = qobject_cast<QCheckBox*>(sender());
    QtProperty* property = m_editorProperties.value(box);
    if (!box || !m_manager || !property)
        return;
    box->setTristate(false);
    m_manager->setExpression(property, state == Qt::Checked ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void MappingEditorFactory::onValueChanged(QtProperty* property)
{
    for (QWidget* editor : m_propertyEditors.value(property))
        refresh(editor, property);
}

void MappingEditorFactory::onConfigsChanged()
{
    for (auto it = m_propertyEditors.begin(); it != m_propertyEditors.end(); ++it)
        for (QWidget* editor : it.value()) {
            bind(editor);
            refresh(editor, it.key());
        }
}

void MappingEditorFactory::onEditorDestroyed(QObject* object)
{
    auto* editor = static_cast<QWidget*>(object);
    disconnect(object, nullptr, this, nullptr);
    const auto it = m_editorProperties.find(editor);
    if (it == m_editorProperties.end())
        return;
    QtProperty* property = it.value();
    m_editorProperties.erase(it);
    const auto editors = m_propertyEditors.find(property);
    if (editors != m_propertyEditors.end()) {
        editors->remove(editor);
        if (editors->isEmpty())
            m_propertyEditors.erase(editors);
    }
}

} // namespace kvon
