#include "MappingManager.h"

#include <Framework/KvonApplication.h>
#include <Framework/MultiValueEditors/MultiValueBase.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/Utils/SchemaTranslator.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SchemaInfo.h>

#include <QLineEdit>
#include <QPointer>

namespace kvon {

namespace {

// The mapped expressions of one attribute over the feature-data configurations.
std::vector<std::wstring> mappingExpressions(const DsConfigList* configs, const std::wstring& attribute)
{
    std::vector<std::wstring> expressions;
    if (!configs)
        return expressions;
    for (const std::shared_ptr<api::DataImportConfig>& config : *configs)
        if (const auto* fdo = dynamic_cast<const api::FdoDataImportConfig*>(config.get())) {
            const auto it = fdo->attributeMappings.find(attribute);
            expressions.push_back(it == fdo->attributeMappings.end() ? std::wstring() : it->second.expression);
        }
    return expressions;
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

void MappingManager::setConfigs(const DsConfigList* configs)
{
    m_configs = configs;
    for (QtProperty* property : m_byAttribute)
        Q_EMIT propertyChanged(property);
}

QtProperty* MappingManager::attributeProperty(const std::wstring& attribute)
{
    if (QtProperty* known = m_byAttribute.value(attribute))
        return known;
    KvonApplication* app = KvonApplication::Instance();
    const Database* db = app ? app->GetActiveModelDb() : nullptr;
    const SchemaInfo* schema = db ? db->GetSchemaInfo() : nullptr;
    const std::wstring display = schema ? schema->displayName(attribute) : attribute;
    QString text = SchemaTranslator::Translate(display.c_str());
    if (text.isEmpty())
        text = QString::fromStdWString(attribute);
    m_pending = attribute;
    QtProperty* property = addProperty(text);
    m_pending.clear();
    return property;
}

void MappingManager::initializeProperty(QtProperty* property)
{
    m_byAttribute.insert(m_pending, property);
    m_attributes.insert(property, m_pending);
}

void MappingManager::uninitializeProperty(QtProperty* property)
{
    m_byAttribute.remove(m_attributes.take(property));
}

QString MappingManager::value(const QtProperty* property) const
{
    const std::vector<std::wstring> expressions = mappingExpressions(m_configs, attributeOf(property));
    if (expressions.empty() || hasVariousValues(property))
        return QString();
    return QString::fromStdWString(expressions.front());
}

void MappingManager::setValue(QtProperty* property, const QString& expression)
{
    if (!m_configs || !m_attributes.contains(property))
        return;
    const std::wstring attribute = attributeOf(property);
    const std::wstring text = expression.trimmed().toStdWString();
    bool changed = false;
    for (const std::shared_ptr<api::DataImportConfig>& config : *m_configs)
        if (auto* fdo = dynamic_cast<api::FdoDataImportConfig*>(config.get())) {
            api::FdoDataImportConfig::SrcExpr& mapping = fdo->attributeMappings[attribute];
            changed = changed || mapping.expression != text;
            mapping.expression = text;
        }
    if (!changed)
        return;
    Q_EMIT propertyChanged(property);
    Q_EMIT valueChanged(property);
}

bool MappingManager::hasValue(const QtProperty* property) const
{
    return m_attributes.contains(property);
}

bool MappingManager::hasVariousValues(const QtProperty* property) const
{
    const std::vector<std::wstring> expressions = mappingExpressions(m_configs, attributeOf(property));
    for (const std::wstring& expression : expressions)
        if (expression != expressions.front())
            return true;
    return false;
}

QString MappingManager::valueText(const QtProperty* property) const
{
    return hasVariousValues(property) ? MultiValueBase::MultipleValuesString() : value(property);
}

MappingEditorFactory::MappingEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<MappingManager>(parent)
{
}

MappingEditorFactory::~MappingEditorFactory() = default;

void MappingEditorFactory::connectPropertyManager(MappingManager*) {}

void MappingEditorFactory::disconnectPropertyManager(MappingManager*) {}

QWidget* MappingEditorFactory::createEditor(MappingManager* manager, QtProperty* property, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setText(manager->value(property));
    if (manager->hasVariousValues(property))
        edit->setPlaceholderText(MultiValueBase::MultipleValuesString());
    const QPointer<MappingManager> owner(manager);
    connect(edit, &QLineEdit::editingFinished, edit, [owner, property, edit] {
        // Untouched, several values stay as they are.
        if (owner && (edit->isModified() || !owner->hasVariousValues(property)))
            owner->setValue(property, edit->text());
    });
    return edit;
}

} // namespace kvon
