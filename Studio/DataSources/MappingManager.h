#pragma once

// The property rows of the source expressions that fill the target
// attributes: one property per attribute, shared by the pages. A value is
// written into the attribute mappings of every feature-data configuration
// of the list at once; differing expressions show as several values.

#include <Framework/PropertyBrowser/QtAbstractEditorFactory.h>
#include <Framework/PropertyBrowser/QtAbstractPropertyManager.h>

#include "DsCfgWidget.h"

#include <QMap>

#include <string>

namespace kvon {

class MappingManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit MappingManager(QObject* parent);
    ~MappingManager() override;

    void setConfigs(const DsConfigList* configs);
    // The property of a target attribute, made on first use.
    QtProperty* attributeProperty(const std::wstring& attribute);
    std::wstring attributeOf(const QtProperty* property) const { return m_attributes.value(property); }

    // The common expression; empty when none or when they differ.
    QString value(const QtProperty* property) const;
    void setValue(QtProperty* property, const QString& expression);

    bool hasValue(const QtProperty* property) const override;
    bool hasVariousValues(const QtProperty* property) const override;
    QString valueText(const QtProperty* property) const override;

Q_SIGNALS:
    void valueChanged(QtProperty* property);

protected:
    void initializeProperty(QtProperty* property) override;
    void uninitializeProperty(QtProperty* property) override;

private:
    const DsConfigList* m_configs = nullptr;
    QMap<std::wstring, QtProperty*> m_byAttribute;
    QMap<const QtProperty*, std::wstring> m_attributes;
    std::wstring m_pending; // the attribute of the property being made
};

// A line edit over a mapping row; an entry is written when editing ends.
class MappingEditorFactory : public QtAbstractEditorFactory<MappingManager> {
    Q_OBJECT

public:
    explicit MappingEditorFactory(QObject* parent);
    ~MappingEditorFactory() override;
    using QtAbstractEditorFactory<MappingManager>::createEditor;

protected:
    void connectPropertyManager(MappingManager* manager) override;
    QWidget* createEditor(MappingManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(MappingManager* manager) override;
};

} // namespace kvon
