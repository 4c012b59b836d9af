#include <Studio/FlarexDbValueBinding.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/DateTime.h>

#include <QString>

namespace kvon {

namespace {

// The column's type, or DataType_None when the feature's table has no such column.
fdo::DataType dbBindingColumnType(const CityObject& feature, const std::wstring& columnName)
{
    const fdo::TableDef* def = feature.getTableDef();
    const int index = def ? def->IndexOf(columnName) : -1;
    return index < 0 ? fdo::DataType_None : (*def)[index].Type;
}

} // namespace

FlarexDbValueBinding::FlarexDbValueBinding(const std::string& name, const std::wstring& columnName)
    : FlarexSimpleValueBinding(name, Dom()), m_columnName(columnName)
{
}

FlarexDbValueBinding::~FlarexDbValueBinding() = default;

Dom FlarexDbValueBinding::dbValue(const CityObject& feature) const
{
    return getColumnValue(feature, m_columnName);
}

void FlarexDbValueBinding::setDbValue(CityObject& feature, const Dom& value)
{
    if (setColumnValue(feature, m_columnName, value))
        feature.update();
}

Dom FlarexDbValueBinding::getColumnValue(const CityObject& feature, const std::wstring& columnName) const
{
    const fdo::DataType type = dbBindingColumnType(feature, columnName);
    if (type == fdo::DataType_None || feature.isNull(columnName))
        return Dom();
    const fdo::Value cell = feature.get(columnName);
    switch (type) {
    case fdo::DataType_Boolean:
        return Dom(cell.AsBool());
    case fdo::DataType_Byte:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
    case fdo::DataType_Int64:
        return Dom(static_cast<long long>(cell.AsInt64()));
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Single:
        return Dom(cell.AsReal());
    case fdo::DataType_DateTime:
    case fdo::DataType_String:
        return Dom(cell.AsUtf8());
    default:
        return Dom();
    }
}

bool FlarexDbValueBinding::setColumnValue(CityObject& feature, const std::wstring& columnName, const Dom& value)
{
    const fdo::DataType type = dbBindingColumnType(feature, columnName);
    if (type == fdo::DataType_None)
        return false;
    if (value.isNull()) {
        feature.set(columnName, fdo::Value::Null());
        return true;
    }
    switch (type) {
    case fdo::DataType_Boolean:
        feature.set(columnName, fdo::Value(value.asBool(false)));
        return true;
    case fdo::DataType_Byte:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
    case fdo::DataType_Int64:
        feature.set(columnName, fdo::Value(static_cast<long long>(value.asInt(0))));
        return true;
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Single:
        feature.set(columnName, fdo::Value(value.asDouble(0.0)));
        return true;
    case fdo::DataType_DateTime: {
        const DateTime date(QString::fromStdString(value.asString(std::string())).toStdWString());
        feature.set(columnName, fdo::Value(date.ToISO8601(!date.HasTime())));
        return true;
    }
    case fdo::DataType_String:
        feature.set(columnName, fdo::Value::FromUtf8(value.asString(std::string())));
        return true;
    default:
        return false;
    }
}

} // namespace kvon
