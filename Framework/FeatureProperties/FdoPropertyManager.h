#pragma once

// The value model of the feature properties grid: one property per
// attribute of the shown features, with the loaded value, the value being
// edited (in model units), the unit type and, for a few enumerated
// attributes, their texts. An invalid edited value means the features
// disagree ("<various values>"); a valid null means no value.

#include <Framework/PropertyBrowser/QtAbstractPropertyManager.h>

#include <QLocale>
#include <QVariant>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace fdo {
struct ColumnDef;
}

namespace kvon {

struct EnumConverter;

struct PropertyData {
    const fdo::ColumnDef* column = nullptr; // not owned
    QVariant committedValue;
    QVariant value;
    int unitType = 0;
    const EnumConverter* enumConverter = nullptr; // owned by the manager's registry
};

class FdoPropertyManager : public QtAbstractPropertyManager {
    Q_OBJECT
public:
    explicit FdoPropertyManager(QObject* parent = nullptr);
    ~FdoPropertyManager() override;

    // A property for one attribute; it shows "<various values>" until
    // setCommittedValue. Class type 0: enumerations show as integers.
    QtProperty* addColumnProperty(const QString& displayName, const fdo::ColumnDef* column, int unitType,
                                  int classType);
    // Loaded and edited value at once; no signal.
    void setCommittedValue(QtProperty* property, const QVariant& value);
    // An edit; propertyChanged only when the stored value changes. Text of a
    // numeric attribute that does not read as a number changes nothing.
    void setValue(QtProperty* property, const QVariant& value, bool fromDisplayUnits);
    QVariant value(const QtProperty* property, bool inDisplayUnits) const;
    void resetValue(QtProperty* property);
    void clearValue(QtProperty* property);
    bool isModified(const QtProperty* property) const;
    const PropertyData* data(const QtProperty* property) const;
    QtProperty* propertyByColumnName(const std::wstring& name) const;

    // A copy of a column for an attribute inside a feature's JSON data,
    // owned by the manager until clearJsonColumns.
    const fdo::ColumnDef* addJsonColumn(const fdo::ColumnDef& column, const std::wstring& jsonPath, int index);
    // Empty and -1 for a column that is no such copy.
    std::wstring jsonColumnPath(const fdo::ColumnDef* column, int& index) const;
    bool isJsonColumn(const fdo::ColumnDef* column) const;
    void clearJsonColumns();

    // Redraws the texts of the unit-bearing properties in the display units.
    void refreshUnitProperties();

    // The database class of the shown features when they share one; else empty.
    std::wstring tableName;

protected:
    bool hasVariousValues(const QtProperty* property) const override;
    QString valueText(const QtProperty* property) const override;
    void initializeProperty(QtProperty* property) override;
    void uninitializeProperty(QtProperty* property) override;

private:
    QLocale m_locale;
    std::map<const QtProperty*, PropertyData> m_records;
    std::map<int, std::map<std::wstring, const EnumConverter*>> m_enumConverters;
    std::map<const fdo::ColumnDef*, std::pair<std::wstring, int>> m_jsonColumns;
};

} // namespace kvon
