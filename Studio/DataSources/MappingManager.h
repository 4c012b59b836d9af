#pragma once

// The property rows of the source expressions that fill the target
// attributes: one property per attribute, shared by the feature-data pages.
// A value is written into the attribute mappings of every configuration of
// the list at once; expressions or units that differ show as several
// values. The manager is also the pages' notification hub.

#include <Framework/PropertyBrowser/QtAbstractEditorFactory.h>
#include <Framework/PropertyBrowser/QtAbstractPropertyManager.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_FeatureStore/DbHandle.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <QMap>
#include <QSet>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

namespace api {
class FdoDataImportConfig;
} // namespace api

class PipelineMappingManager;

using FdoConfigList = std::vector<std::shared_ptr<api::FdoDataImportConfig>>;

class MappingManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit MappingManager(QObject* parent);
    ~MappingManager() override;

    // The property of a target attribute, made on first use.
    QtProperty* attributeProperty(const std::wstring& attribute);
    // Keeps a copy of the list; rebuilds the source table and the common
    // target class type.
    void setConfigs(const FdoConfigList& configs);
    const FdoConfigList& configs() const { return m_configs; }

    void setExpression(QtProperty* property, const QString& expression);
    void setUnit(QtProperty* property, int unit);
    // The mapping every configuration has (with the unit's abbreviation
    // unless `expressionOnly`); false, "<Multiple Values>", when they differ.
    bool commonValue(const std::wstring& attribute, QString& text, Unit& unit, bool expressionOnly) const;
    bool propertyValue(QString& text, const QtProperty* property, Unit& unit, bool expressionOnly) const;

    void setSuggestions(QtProperty* property, const std::vector<std::wstring>& suggestions);
    const std::vector<std::wstring>* suggestions(const QtProperty* property) const;

    // One configuration: its source table; several: the columns all share,
    // as "CommonProperties".
    const fdo::TableDef& sourceTable() const { return m_sourceTable; }
    // The class type all target classes share; 0 when they differ.
    ClassType targetClassType() const { return m_targetClassType; }
    // File sources are read through the feature-file readers: no pooled
    // connection is offered for them.
    fdo::DbHandle sourceDatabase() const { return fdo::DbHandle(); }

    std::wstring attributeName(const QtProperty* property) const { return attributeText(property); }
    // The same name, valid as long as the property (editors keep it).
    const wchar_t* attributeText(const QtProperty* property) const;
    UnitType unitType(const QtProperty* property) const { return m_unitTypes.value(property, UT_None); }
    Unit displayUnit(const QtProperty* property) const;

    PipelineMappingManager* subManager(int classType);

    bool hasVariousValues(const QtProperty* property) const override;
    QString valueText(const QtProperty* property) const override;

Q_SIGNALS:
    void scriptChanged();
    void configsChanged();
    void valueChanged(QtProperty* property);

protected:
    void initializeProperty(QtProperty*) override {}
    void uninitializeProperty(QtProperty* property) override;

private:
    std::map<const QtProperty*, std::wstring> m_attributes; // nodes stay put: editors point into them
    QMap<const QtProperty*, UnitType> m_unitTypes;
    QMap<std::wstring, QtProperty*> m_properties;
    QMap<const QtProperty*, std::vector<std::wstring>> m_suggestions;
    std::map<int, QtAbstractPropertyManager*> m_subManagers;
    FdoConfigList m_configs;
    fdo::TableDef m_sourceTable;
    ClassType m_targetClassType = 0;
};

// An expression field over a mapping row (a check box for the absolute roof
// height); every change is written into every configuration at once.
class MappingEditorFactory : public QtAbstractEditorFactory<MappingManager> {
    Q_OBJECT

public:
    explicit MappingEditorFactory(QObject* parent);
    ~MappingEditorFactory() override;
    using QtAbstractEditorFactory<MappingManager>::createEditor;

public Q_SLOTS:
    void onConfigsChanged();
    void onValueChanged(QtProperty* property);
    void onValueEdited(const QString& value);
    void onUnitEdited(int unit);
    void onCheckStateEdited(int state);
    void onEditorDestroyed(QObject* object);

protected:
    void connectPropertyManager(MappingManager* manager) override;
    QWidget* createEditor(MappingManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(MappingManager* manager) override;

private:
    void refresh(QWidget* editor, QtProperty* property);
    void bind(QWidget* editor);

    MappingManager* m_manager = nullptr;
    QMap<QWidget*, QtProperty*> m_editorProperties;
    QMap<QtProperty*, QSet<QWidget*>> m_propertyEditors;
};

} // namespace kvon
