/*
 * Implements the record tree shared by the quantity classes. Values are never touched directly
 * here: reset, summing and output walk the list from getMetaData and let each property reach its
 * own value. Children come from the virtual createInstance, so a tree can grow and be merged
 * without the base knowing the concrete class. CreateDom adds type and titles around the recursive
 * getDom.
 */
#include "QuantitiesData.h"

#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

const char* const JSONKEY_NAME = "Name";
const char* const JSONKEY_VALUE = "Value";
const char* const JSONKEY_TITLES = "Titles";
const char* const JSONKEY_TYPE = "Type";
const char* const JSONKEY_ITEMS = "Items";

// For example, {x: 2, y: 3} and {y: 4, z: 5} give {x: 2, y: 7, z: 5}.
Dom accumlateDom(const Dom& a, const Dom& b)
{
    Dom result = a;
    for (const auto& [key, value] : b.objects()) {
        if (!result.has(key)) {
            result[key] = value;
            continue;
        }
        Dom& mine = result[key];
        if (mine.isNumber() && value.isNumber()) {
            mine = Dom(mine.asDouble() + value.asDouble());
        } else {
            KVON_LOG(Log::Warning, "Dom item type are different, one is " << mine.type() << ", another is "
                                                                            << value.type());
        }
    }
    return result;
}

std::wstring translateText(const char* context, const char* text)
{
    const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    // Without the service the text itself is used, and a null text becomes an empty string.
    return water ? water->translate(context, text) : Utf8ToW(text ? text : "");
}

QuantitiesData::PropertyMeta::~PropertyMeta() = default;

QuantitiesData::PropertyMeta::PropertyMeta(MetaData& list, const char* propertyKey)
    : index(static_cast<int>(list.size()) + 1), key(propertyKey), displayName(Utf8ToW(propertyKey))
{
    list.push_back(this);
}

QuantitiesData::QuantitiesData(std::wstring name) : m_name(std::move(name)) {}

QuantitiesData::~QuantitiesData() = default;

// Relies on the virtual getMetaData, which is pure in the base, so it has to be called from a
// record class's constructor and not from the base's.
void QuantitiesData::resetValues()
{
    for (const PropertyMeta* m : getMetaData())
        m->resetValue(*this);
}

QuantitiesData& QuantitiesData::operator+=(const QuantitiesData& other)
{
    // Records of different types are not mixed; the target stays unchanged.
    if (getType() != other.getType())
        return *this;
    const MetaData metas = getMetaData();
    for (const PropertyMeta* m : metas)
        m->accumulate(*this, other);
    for (const auto& [key, child] : other.m_items) {
        if (!child)
            continue;
        auto& mine = m_items[key];
        // A child of our own, never the source's: later sums must not
        // reach back into it.
        if (!mine)
            mine.reset(child->createInstance(child->getName()));
        *mine += *child;
    }
    return *this;
}

// The new child is of this record's own class. The returned reference is to the map's slot and
// stays valid when further children are added.
std::shared_ptr<QuantitiesData>& QuantitiesData::addItem(const std::wstring& key, const std::wstring& name)
{
    auto& child = m_items[key];
    if (!child)
        child.reset(createInstance(name));
    return child;
}

const QuantitiesData::PropertyMeta* QuantitiesData::meta(const std::string& key) const
{
    for (const PropertyMeta* m : getMetaData())
        if (m->key == key)
            return m;
    return nullptr;
}

std::wstring QuantitiesData::getPropDisplayName(const std::string& key) const
{
    const PropertyMeta* m = meta(key);
    return m ? m->displayName : std::wstring();
}

void QuantitiesData::setPropDisplayName(const std::string& key, const std::wstring& name)
{
    // The cast only undoes the const that meta() adds; the list itself holds non-const pointers.
    // An unknown key is ignored.
    if (auto* m = const_cast<PropertyMeta*>(meta(key)))
        m->displayName = name;
}

std::string QuantitiesData::getPropValueDisplayString(const std::string& key) const
{
    const PropertyMeta* m = meta(key);
    return m ? m->getValueString(*this) : std::string();
}

Dom QuantitiesData::getDom() const
{
    Dom dom = Dom::Object();
    dom[JSONKEY_NAME] = Dom(ToUtf8(m_name));
    // Values are written as display text, not numbers, through the virtual call, so a class's own
    // formatting applies to its children as well.
    for (const PropertyMeta* m : getMetaData())
        dom[std::string(JSONKEY_VALUE) + std::to_string(m->index)] = Dom(getPropValueDisplayString(m->key));
    Dom& items = dom[JSONKEY_ITEMS];
    // Set to an array even without children, so a leaf still has an empty "Items".
    items = Dom::Array();
    for (const auto& entry : m_items)
        if (entry.second)
            items.append(entry.second->getDom());
    return dom;
}

Dom QuantitiesData::CreateDom(const QuantitiesData* record)
{
    if (!record)
        return Dom();
    Dom dom = record->getDom();
    // Type and titles are added here and not in getDom, so nested items don't repeat them.
    dom[JSONKEY_TYPE] = Dom(record->getType());
    Dom& titles = dom[JSONKEY_TITLES];
    titles = Dom::Array();
    for (const PropertyMeta* m : record->getMetaData()) {
        Dom title = Dom::Object();
        title[JSONKEY_NAME] = Dom(ToUtf8(m->displayName));
        // Each title names the member that holds its column: index 2 points to "Value2", matching
        // the keys getDom writes.
        title[JSONKEY_VALUE] = Dom(std::string(JSONKEY_VALUE) + std::to_string(m->index));
        titles.append(std::move(title));
    }
    return dom;
}

} // namespace kvon
