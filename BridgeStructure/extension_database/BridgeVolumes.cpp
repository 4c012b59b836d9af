#include "BridgeVolumes.h"

#include <Oriv_Data/JsonRegister.h>
#include <Oriv_Json/Dom.h>

#include <QString>

namespace kvon {

void BridgeVolumes::Register()
{
    std::vector<fdo::ColumnDef> columns;
    for (int i = 0; i < SubsetCount; ++i)
        columns.emplace_back(QString::fromLatin1(SubsetKey(i)).toStdWString(), fdo::DataType_None,
                             ComponentVolumes::JsonClassTypeNumber);
    JsonRegister::RegisterClass(JsonClassTypeNumber, JsonRegister::Object, columns);
}

const char* BridgeVolumes::SubsetKey(int index)
{
    static const char* const keys[SubsetCount] = {"FirstSubset", "SecondSubset", "ThirdSubset"};
    return index >= 0 && index < SubsetCount ? keys[index] : "";
}

void BridgeVolumes::clear()
{
    for (auto& subset : m_subsets)
        subset.reset();
    setDirty();
}

bool BridgeVolumes::isSubsetNull(int index) const
{
    return !getSubset(index);
}

ComponentVolumes* BridgeVolumes::createSubset(int index)
{
    if (index < 0 || index >= SubsetCount)
        return nullptr;
    m_subsets[index] = std::make_unique<ComponentVolumes>();
    adopt(*m_subsets[index]);
    setDirty();
    return m_subsets[index].get();
}

ComponentVolumes* BridgeVolumes::getSubset(int index) const
{
    return index >= 0 && index < SubsetCount ? m_subsets[index].get() : nullptr;
}

bool BridgeVolumes::from(const Dom& value)
{
    for (auto& subset : m_subsets)
        subset.reset();
    if (!value.isObject())
        return false;
    for (int i = 0; i < SubsetCount; ++i) {
        const Dom& member = value[SubsetKey(i)];
        if (member.isNull())
            continue;
        auto subset = std::make_unique<ComponentVolumes>();
        if (!subset->from(member))
            continue;
        adopt(*subset);
        m_subsets[i] = std::move(subset);
    }
    return true;
}

void BridgeVolumes::to(Dom& value) const
{
    value = Dom::Object();
    for (int i = 0; i < SubsetCount; ++i)
        if (m_subsets[i])
            m_subsets[i]->to(value[SubsetKey(i)]);
}

} // namespace kvon
