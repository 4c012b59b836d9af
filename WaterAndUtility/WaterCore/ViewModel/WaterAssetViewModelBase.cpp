#include "WaterAssetViewModelBase.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/CleanupGuard.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon {

using Platform::Properties::Property;

namespace {

std::wstring domToWide(const Dom& value)
{
    return value.isString() ? QString::fromStdString(value.asString()).toStdWString() : std::wstring();
}

Dom wideToDom(const std::wstring& text)
{
    return Dom(QString::fromStdWString(text).toStdString());
}

// The general properties are columns of the asset's feature row; the GUID
// is the row's own.
struct GeneralColumn {
    const char* property;
    const wchar_t* column;
    bool writable;
};

const GeneralColumn* generalColumns(size_t& count)
{
    static const GeneralColumn columns[] = {
        {WaterAssetViewModelBase::CreationDate, L"CreationDate", true},
        {WaterAssetViewModelBase::TerminationDate, L"TerminationDate", true},
        {WaterAssetViewModelBase::DataSource, L"DataSourceID", false},
        {WaterAssetViewModelBase::Tooltip, L"ToolTip", true},
        {WaterAssetViewModelBase::UniqueIdentifier, L"Guid", false},
        {WaterAssetViewModelBase::Tag, L"Tag", true},
        {WaterAssetViewModelBase::UserData, L"UserData", true},
        {WaterAssetViewModelBase::Link, L"Link", true},
        {WaterAssetViewModelBase::Description, L"Description", true},
    };
    count = sizeof(columns) / sizeof(columns[0]);
    return columns;
}

std::wstring readColumn(const ModelCore::IFeature& feature, const std::wstring& column)
{
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(feature.context());
    if (!db)
        return {};
    CityObject row(db, feature.id().classID);
    if (!row.isValid() || !row.queryID(feature.id().featureID))
        return {};
    const fdo::Value value = row.get(column);
    return value.IsNull() ? std::wstring() : value.AsString();
}

// False when the row or the column is missing or the store refuses.
bool writeColumn(const ModelCore::IFeature& feature, const std::wstring& column, const std::wstring& text)
{
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(feature.context());
    if (!db)
        return false;
    CityObject row(db, feature.id().classID);
    if (!row.isValid() || !row.getTableDef() || row.getTableDef()->IndexOf(column) < 0
        || !row.queryID(feature.id().featureID))
        return false;
    row.set(column, text.empty() ? fdo::Value::Null() : fdo::Value(text));
    return row.update();
}

} // namespace

// ---------------------------------------------------------------------------

WaterAssetViewModelAbstract::WaterAssetViewModelAbstract(int64_t context, std::vector<ClassFeatureID> ids)
    : m_context(context), m_ids(std::move(ids))
{
}

WaterAssetViewModelAbstract::~WaterAssetViewModelAbstract()
{
    for (const auto& entry : getProperties())
        entry.second->unbind(this);
}

std::shared_ptr<ModelCore::IFeature> WaterAssetViewModelAbstract::feature(const ClassFeatureID& id) const
{
    return ModelCore::CacheManager::Instance()->getFeature(m_context, id);
}

void WaterAssetViewModelAbstract::refresh()
{
    m_refreshing = true;
    const cleanup_guard done([this] { m_refreshing = false; });
    clearPropertiesValue();
    for (const ClassFeatureID& id : m_ids)
        getPropertiesFromAsset(feature(id).get());
}

bool WaterAssetViewModelAbstract::addPropertyValue(const std::string& name, const Dom& value)
{
    const Dom current = getPropertyValue(name);
    // Read-only values come from the assets as well.
    if (current.isNull())
        return setPropertyValueIgnoreReadOnly(name, value);
    if (!(current.isArray() && current.size() == 0) && current != value)
        return setPropertyValueIgnoreReadOnly(name, Dom::Array());
    return getProperty(name) != nullptr;
}

bool WaterAssetViewModelAbstract::setMaxPropertyValue(const std::string& name, const Dom& value)
{
    const Dom current = getPropertyValue(name);
    if (current.isNull())
        return setPropertyValueIgnoreReadOnly(name, value);
    if (value.isInt())
        return setPropertyValueIgnoreReadOnly(name, Dom(std::max(value.asInt(), current.asInt(0))));
    if (value.isDouble())
        return setPropertyValueIgnoreReadOnly(name, Dom(std::max(value.asDouble(), current.asDouble(0.0))));
    KVON_LOG(Log::Error, "Cannot get minimum value for such kind of dom");
    return false;
}

BBox2d WaterAssetViewModelAbstract::getBBox() const
{
    BBox2d box;
    for (const ClassFeatureID& id : m_ids) {
        const auto asset = feature(id);
        if (!asset || asset->extent().isEmpty())
            continue;
        box.extend(asset->extent().min);
        box.extend(asset->extent().max);
    }
    return box;
}

bool WaterAssetViewModelAbstract::onPropertyChanged(const std::string& name, const Dom& value)
{
    if (m_refreshing)
        return false;
    bool changed = false;
    bool needsRefresh = false;
    for (const ClassFeatureID& id : m_ids) {
        const auto asset = feature(id);
        bool flag = false;
        m_wroteRow = false;
        if (!setPropertyToAsset(asset.get(), name, value, flag))
            continue;
        // A typed feature keeps its edits until it writes them back; the
        // general columns were written to the row already, so a typed
        // feature with nothing pending has not refused them.
        ModelCore::IFeatureUpdate* update = asset ? asset->getFeatureUpdate() : nullptr;
        if (update && !update->commit() && !m_wroteRow)
            continue;
        changed = true;
        needsRefresh = needsRefresh || flag;
    }
    if (changed)
        assetsChanged.emit(true, needsRefresh);
    return changed;
}

void WaterAssetViewModelAbstract::bindAllPropertyChanged()
{
    for (const auto& entry : getProperties()) {
        if (entry.second->isReadOnly())
            continue;
        entry.second->bindChanged(this, [this](const Property* property, const Dom& value) {
            onPropertyChanged(property->getName(), value);
        });
    }
}

void WaterAssetViewModelAbstract::clearPropertiesValue()
{
    for (const auto& entry : getProperties())
        if (!m_fixed.count(entry.first))
            entry.second->setValue(Dom::Null());
}

// ---------------------------------------------------------------------------

const char* const WaterAssetViewModelBase::AssetType = "assetType";
const char* const WaterAssetViewModelBase::Count = "count";
const char* const WaterAssetViewModelBase::Name = "name";
const char* const WaterAssetViewModelBase::Id = "ID";
const char* const WaterAssetViewModelBase::CreationDate = "CREATION_DATE";
const char* const WaterAssetViewModelBase::TerminationDate = "TERMINATION_DATE";
const char* const WaterAssetViewModelBase::DataSource = "DATA_SOURCE_ID";
const char* const WaterAssetViewModelBase::Tooltip = "TOOLTIP";
const char* const WaterAssetViewModelBase::UniqueIdentifier = "GUID";
const char* const WaterAssetViewModelBase::Tag = "TAG";
const char* const WaterAssetViewModelBase::UserData = "USER_DATA";
const char* const WaterAssetViewModelBase::Link = "LINK";
const char* const WaterAssetViewModelBase::Description = "DESCRIPTION";
const char* const WaterAssetViewModelBase::ExternalId = "EXTERNAL_ID";

WaterAssetViewModelBase::WaterAssetViewModelBase(int64_t context, std::vector<ClassFeatureID> ids,
                                                 std::string assetType)
    : WaterAssetViewModelAbstract(context, std::move(ids)), m_assetType(std::move(assetType))
{
    const size_t count = this->ids().size();
    addProperty(AssetType, Dom(m_assetType), Property::Read);
    addProperty(Count, Dom(static_cast<int64_t>(count)), Property::Read);
    addProperty(Name, Property::ReadWrite);
    addProperty(Id, count == 1 ? Dom(static_cast<int64_t>(this->ids().front().featureID)) : Dom::Array(),
                Property::Read);
    markFixed(AssetType);
    markFixed(Count);
    markFixed(Id);
    size_t columnCount = 0;
    const GeneralColumn* columns = generalColumns(columnCount);
    for (size_t i = 0; i < columnCount; ++i)
        addProperty(columns[i].property, columns[i].writable ? Property::ReadWrite : Property::Read);
}

std::string WaterAssetViewModelBase::GetName(const std::string& assetType, const ModelCore::IFeature* feature)
{
    std::string name;
    if (feature)
        name = QString::fromStdWString(readColumn(*feature, CityObject::_Name())).toStdString();
    if (name.empty())
        name = assetType + " " + std::to_string(feature ? feature->id().featureID : -1);
    return name;
}

void WaterAssetViewModelBase::getPropertiesFromAsset(ModelCore::IFeature* feature)
{
    if (!feature)
        return;
    addPropertyValue(Name, Dom(GetName(m_assetType, feature)));
    size_t columnCount = 0;
    const GeneralColumn* columns = generalColumns(columnCount);
    for (size_t i = 0; i < columnCount; ++i)
        addPropertyValue(columns[i].property, wideToDom(readColumn(*feature, columns[i].column)));
}

bool WaterAssetViewModelBase::ReadNumber(const Dom& value, double& number)
{
    if (value.isNumber())
        number = value.asDouble();
    else if (value.isString())
        number = StringUtils::String2Double(value.asString(), std::nan(""));
    else
        return false;
    return std::isfinite(number);
}

bool WaterAssetViewModelBase::setPropertyToAsset(ModelCore::IFeature* feature, const std::string& name,
                                                 const Dom& value, bool& needsRefresh)
{
    if (!feature)
        return false;
    std::wstring column;
    if (name == Name) {
        column = CityObject::_Name();
    } else {
        size_t columnCount = 0;
        const GeneralColumn* columns = generalColumns(columnCount);
        for (size_t i = 0; i < columnCount; ++i)
            if (columns[i].writable && name == columns[i].property)
                column = columns[i].column;
    }
    if (column.empty() || !writeColumn(*feature, column, domToWide(value)))
        return false;
    m_wroteRow = true;
    needsRefresh = false;
    return true;
}

// ---------------------------------------------------------------------------

WaterAssetViewModelSingle::WaterAssetViewModelSingle(int64_t context, const ClassFeatureID& id,
                                                     std::string assetType)
    : WaterAssetViewModelBase(context, {id}, std::move(assetType)), m_id(id)
{
    WaterAssetViewModelSingle::refresh();
}

void WaterAssetViewModelSingle::refresh()
{
    WaterAssetViewModelAbstract::refresh();
    m_feature = feature(m_id);
}

std::string WaterAssetViewModelSingle::getName() const
{
    return GetName(assetType(), m_feature.get());
}

bool WaterAssetViewModelSingle::onPropertyChanged(const std::string& name, const Dom& value)
{
    if (m_refreshing)
        return false;
    bool needsRefresh = false;
    return setPropertyToAsset(m_feature.get(), name, value, needsRefresh);
}

// ---------------------------------------------------------------------------

void MergingPropertyList::addProperty(const std::shared_ptr<Property>& property)
{
    if (property)
        m_properties.emplace(property->getName(), property);
}

std::shared_ptr<Property> MergingPropertyList::getProperty(const std::string& name) const
{
    const auto found = m_properties.find(name);
    return found == m_properties.end() ? nullptr : found->second;
}

void MergingPropertyList::merge(const Platform::Properties::PropertyList& list)
{
    if (!m_merged) {
        for (const auto& entry : list.getProperties())
            addProperty(entry.second);
        m_merged = true;
        return;
    }
    for (auto it = m_properties.begin(); it != m_properties.end();)
        it = list.getProperty(it->first) ? std::next(it) : m_properties.erase(it);
    for (const auto& entry : list.getProperties()) {
        const auto found = m_properties.find(entry.first);
        if (found == m_properties.end())
            continue;
        const Dom& current = found->second->getValue();
        if (!(current.isArray() && current.size() == 0) && current != entry.second->getValue())
            found->second->setValue(Dom::Array());
    }
}

void MergingPropertyList::clear()
{
    m_properties.clear();
    m_merged = false;
}

} // namespace kvon
