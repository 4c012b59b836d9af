/*
 * Keeps one record per grid property, with the loaded value, the edited value in model units and
 * what is needed to show it. addColumnProperty ties a record to its attribute, setCommittedValue
 * sets the baseline, and the editing methods then change the edited value alone, so isModified can
 * compare the two at any time. Conversion between model and display units happens on the way in
 * and out of the records, in setValue and value. Attributes from a feature's JSON data use column
 * copies that the manager owns and recognises by their address.
 */
#include "FdoPropertyManager.h"

#include "EnumConverter.h"

#include <Framework/KvonApplication.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/Utils/AssetEnumUtil.h>
#include <Framework/Utils/FdoQtMapper.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_FeatureStore/ColumnDef.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QDate>
#include <QDateTime>
#include <QCoreApplication>

namespace kvon {

namespace {

// Attribute names of the data model that the manager treats specially.
const wchar_t* const kManagerModelSplit = L"ModelSplit";
// The constructor pairs this name with a class type, so "Type" gets enumeration texts for girders
// and girder groups and stays a plain value elsewhere.
const wchar_t* const kManagerType = L"Type";
const wchar_t* const kManagerUtilityType = L"UtilityType";
const wchar_t* const kManagerPartType = L"PartType";

// One converter per enumeration of the asset utilities: texts both ways and
// the values offered.
template <typename E, QString (*ToText)(E), E (*FromText)(const QString&)>
EnumConverter* assetEnumConverter(void (*supported)(std::vector<QString>&))
{
    // The two conversions are template arguments, so the lambdas capture nothing and depend on no
    // other object's lifetime. The caller owns the result.
    auto* c = new EnumConverter;
    c->toText = [](int v) { return ToText(static_cast<E>(v)); };
    c->fromText = [](const QString& t) { return static_cast<int>(FromText(t)); };
    c->supportedValues = supported;
    return c;
}

// Serves girder groups as well as girders: both offer the values listed for a girder segment
// group.
EnumConverter* girderTypeConverter()
{
    return assetEnumConverter<GirderType, &AssetEnumUtil::GirderType2String, &AssetEnumUtil::String2GirderType>(
        &AssetEnumUtil::GetGirderSegmentGroupTypeSupportedValues);
}

EnumConverter* utilityTypeConverter()
{
    return assetEnumConverter<UtilityType, &AssetEnumUtil::UtilityType2String, &AssetEnumUtil::String2UtilityType>(
        &AssetEnumUtil::GetUtilityTypeSupportedValues);
}

EnumConverter* partTypeConverter()
{
    return assetEnumConverter<ConnectorPartType, &AssetEnumUtil::ConnectorPartType2String,
                              &AssetEnumUtil::String2ConnectorPartType>(&AssetEnumUtil::GetConnectorPartTypeSupportedValues);
}

bool managerIsNull(const QVariant& v)
{
    // An invalid QVariant also reports isNull(), so "the features disagree" and "no value" both
    // count here. Neither has a number to convert.
    return !v.isValid() || v.isNull();
}

// Same value and same null-ness.
bool managerSame(const QVariant& a, const QVariant& b)
{
    // Validity is compared by itself because an invalid variant is null too. Without that test
    // "<various values>" and a cleared value could pass for the same, and clearing an attribute on
    // which the features disagree would not count as an edit.
    return a.isValid() == b.isValid() && a.isNull() == b.isNull() && a == b;
}

} // namespace

FdoPropertyManager::FdoPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
    , m_locale(QLocale::system())
{
    // Each call makes a converter of its own, also where two entries are of the same kind, because
    // the destructor deletes entry by entry. One instance shared by two entries would be deleted
    // twice.
    m_enumConverters[ClassType_GirderGroup][kManagerType] = girderTypeConverter();
    m_enumConverters[ClassType_Girder][kManagerType] = girderTypeConverter();
    m_enumConverters[ClassType_Pipeline][kManagerUtilityType] = utilityTypeConverter();
    m_enumConverters[ClassType_PipeConnector][kManagerUtilityType] = utilityTypeConverter();
    m_enumConverters[ClassType_PipeConnector][kManagerPartType] = partTypeConverter();
}

FdoPropertyManager::~FdoPropertyManager()
{
    // This cannot be left to the base class: by the time its destructor runs, virtual calls no
    // longer reach uninitializeProperty here. The converters and column copies go afterwards,
    // since the records hold bare pointers to both.
    clear(); // while the records still exist
    for (auto& byClass : m_enumConverters)
        for (auto& entry : byClass.second)
            delete entry.second;
    clearJsonColumns();
}

QtProperty* FdoPropertyManager::addColumnProperty(const QString& displayName, const fdo::ColumnDef* column,
                                                  int unitType, int classType)
{
    if (!column)
        return nullptr;
    QtProperty* property = addProperty(displayName);
    if (!property)
        return nullptr;
    PropertyData& record = m_records[property];
    record.column = column;
    record.unitType = unitType;
    if (column->Name == kManagerModelSplit)
        property->setToolTip(
            tr("Do not set %1 to true if the object's footprint is a single point. For an imported 3D model, set "
               "model handling in the data source configuration to \"Tile\" instead.")
                .arg(displayName));
    record.enumConverter = nullptr;
    if (classType != 0) {
        // Class type and column name must both match. For a pipe connector "PartType" finds a
        // converter, while "Type" finds none.
        const auto byClass = m_enumConverters.find(classType);
        if (byClass != m_enumConverters.end()) {
            const auto found = byClass->second.find(column->Name);
            if (found != byClass->second.end())
                record.enumConverter = found->second;
        }
    }
    return property;
}

void FdoPropertyManager::setCommittedValue(QtProperty* property, const QVariant& value)
{
    const auto it = m_records.find(property);
    if (it == m_records.end())
        return;
    // Both members get the value, so isModified is false right after. The commit uses this to turn
    // written edits into the new baseline.
    it->second.committedValue = value;
    it->second.value = value;
}

void FdoPropertyManager::setValue(QtProperty* property, const QVariant& value, bool fromDisplayUnits)
{
    const auto it = m_records.find(property);
    if (it == m_records.end())
        return;
    PropertyData& record = it->second;
    QVariant stored = value;
    // Unit types 0 and 1 have no display unit, so their values are stored as given. A null passes
    // through as well and stays a null instead of becoming a converted 0.
    if (fromDisplayUnits && record.unitType > 1 && !managerIsNull(value)) {
        double number = 0.0;
        bool ok = false;
        // Text is read in the C locale, where the decimal separator is a point whatever the
        // system's language: "2.5" reads as 2.5.
        if (value.type() == QVariant::String)
            number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        else
            number = value.toDouble(&ok);
        if (!ok)
            return; // never store unreadable text as 0
        stored = QVariant(UnitConverter::UnitToMeters(uiplatform::service::UIPlatform::GetUnit(UnitType(record.unitType)), number));
    }
    // Compared after the conversion, since the record holds model units and the given number may
    // be in display units.
    if (managerSame(stored, record.value))
        return;
    record.value = stored;
    Q_EMIT propertyChanged(property);
}

QVariant FdoPropertyManager::value(const QtProperty* property, bool inDisplayUnits) const
{
    const auto it = m_records.find(property);
    if (it == m_records.end())
        return QVariant();
    const PropertyData& record = it->second;
    // The record itself is left in model units. Null and invalid values come back unchanged, so
    // callers can still tell them apart.
    if (inDisplayUnits && !managerIsNull(record.value) && record.unitType > 1)
        return QVariant(UnitConverter::MetersToUnit(uiplatform::service::UIPlatform::GetUnit(UnitType(record.unitType)),
                                                    record.value.toDouble()));
    return record.value;
}

void FdoPropertyManager::resetValue(QtProperty* property)
{
    const auto it = m_records.find(property);
    if (it == m_records.end() || managerSame(it->second.value, it->second.committedValue))
        return;
    it->second.value = it->second.committedValue;
    Q_EMIT propertyChanged(property);
}

void FdoPropertyManager::clearValue(QtProperty* property)
{
    const auto it = m_records.find(property);
    if (it == m_records.end())
        return;
    PropertyData& record = it->second;
    // An invalid value does not stop here: clearing "<various values>" is a real edit that puts a
    // null in its place.
    if (record.value.isValid() && record.value.isNull())
        return;
    // A QVariant built from a type alone is valid and null, which is the form that stands for no
    // value.
    record.value = QVariant(record.column ? FdoQtMapper::DataType2QVariantType(record.column->Type) : QVariant::String);
    if (!record.value.isValid()) // a type without a Qt type: still a null, not "various"
        record.value = QVariant(QVariant::String);
    Q_EMIT propertyChanged(property);
}

bool FdoPropertyManager::isModified(const QtProperty* property) const
{
    const auto it = m_records.find(property);
    // Compares values, not whether an edit took place: with 10 loaded, setting 12 gives true and
    // setting 10 again gives false.
    return it != m_records.end() && !managerSame(it->second.value, it->second.committedValue);
}

const PropertyData* FdoPropertyManager::data(const QtProperty* property) const
{
    const auto it = m_records.find(property);
    return it == m_records.end() ? nullptr : &it->second;
}

QtProperty* FdoPropertyManager::propertyByColumnName(const std::wstring& name) const
{
    // The map is ordered by pointer, so if two properties have columns of the same name, the one
    // found does not depend on which was added first.
    for (const auto& entry : m_records)
        if (entry.second.column && entry.second.column->Name == name)
            return const_cast<QtProperty*>(entry.first);
    return nullptr;
}

const fdo::ColumnDef* FdoPropertyManager::addJsonColumn(const fdo::ColumnDef& column, const std::wstring& jsonPath,
                                                        int index)
{
    // The address of the new copy is the key for the path and index. The column passed in is not
    // registered, so later lookups need the returned pointer.
    auto* copy = new fdo::ColumnDef(column);
    m_jsonColumns[copy] = {jsonPath, index};
    return copy;
}

std::wstring FdoPropertyManager::jsonColumnPath(const fdo::ColumnDef* column, int& index) const
{
    const auto it = m_jsonColumns.find(column);
    if (it == m_jsonColumns.end()) {
        index = -1;
        return {};
    }
    index = it->second.second;
    return it->second.first;
}

bool FdoPropertyManager::isJsonColumn(const fdo::ColumnDef* column) const
{
    return m_jsonColumns.count(column) > 0;
}

void FdoPropertyManager::clearJsonColumns()
{
    // Records may still point to these copies, so properties built on them must be gone, or no
    // longer be read, before this runs.
    for (auto& entry : m_jsonColumns)
        delete entry.first;
    m_jsonColumns.clear();
}

void FdoPropertyManager::refreshUnitProperties()
{
    // The stored model units do not change with the display units; the signal alone has the texts
    // computed again. Receivers must not remove properties meanwhile, as that would erase entries
    // from the map being walked.
    for (const auto& entry : m_records)
        if (entry.second.unitType > 1)
            Q_EMIT propertyChanged(const_cast<QtProperty*>(entry.first));
}

bool FdoPropertyManager::hasVariousValues(const QtProperty* property) const
{
    // A property without a record also gives true, because value() answers it with an invalid
    // variant.
    return !value(property, false).isValid();
}

QString FdoPropertyManager::valueText(const QtProperty* property) const
{
    const auto it = m_records.find(property);
    if (it == m_records.end())
        return QString();
    const PropertyData& record = it->second;
    const QVariant v = value(property, true);
    // This must come before the null test: an invalid variant is null as well and would end up as
    // an empty text.
    if (!v.isValid())
        return QCoreApplication::translate("FdoPropertyManager", "<various values>");
    if (v.isNull())
        return QString();
    if (record.unitType < 2) {
        if (v.type() == QVariant::Date)
            return m_locale.toString(v.toDate(), KvonApplication::GetDateFormatW());
        if (v.type() == QVariant::DateTime) {
            // The time of day shows when there is one.
            const QDateTime when = v.toDateTime();
            QString text = m_locale.toString(when.date(), KvonApplication::GetDateFormatW());
            // Midnight counts as no time of day: 13:30 adds " 13:30:00", 00:00 adds nothing.
            if (when.time() != QTime(0, 0))
                text += QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm:ss"));
            return text;
        }
        if (record.unitType == 1 && v.type() == QVariant::Double)
            return PropertyFormatStringUtils::getFormatedUnitTypeValue(UT_Dimensionless, v.toDouble(), false, true);
        if (record.enumConverter && record.enumConverter->toText)
            return record.enumConverter->toText(v.toInt());
        return v.toString();
    }
    // value() has already converted to display units, so the number needs just its formatting and
    // the unit's text.
    const UnitType type = UnitType(record.unitType);
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(type);
    const QString number = v.type() == QVariant::Double
                               ? PropertyFormatStringUtils::getFormatedUnitTypeValue(type, v.toDouble(), false, true)
                               : v.toString();
    return QStringLiteral("%1 %2").arg(number, QString::fromStdString(uiplatform::service::UIPlatform::GetTrUnitString(unit, true)));
}

void FdoPropertyManager::initializeProperty(QtProperty* property)
{
    m_records[property] = PropertyData();
}

void FdoPropertyManager::uninitializeProperty(QtProperty* property)
{
    m_records.erase(property);
}

} // namespace kvon
