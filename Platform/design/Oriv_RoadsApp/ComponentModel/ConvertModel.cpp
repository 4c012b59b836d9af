#include "ConvertModel.h"

#include <algorithm>

namespace kvon::ComponentModel {

const wchar_t* const ConvertModel::AllStyles = L"ComponentRoad_All_Assembly_Styles_Unique_Key";

ConvertModel::ConvertModel(int64_t road, std::vector<IDoc::StreetStyleZone> zones)
    : m_road(road), m_zones(std::move(zones))
{
    // One style: it is the one the choice applies to.
    const std::vector<std::wstring> styles = streetStyles();
    m_selected = styles.size() == 1 ? styles.front() : std::wstring(AllStyles);
}

std::vector<std::wstring> ConvertModel::streetStyles() const
{
    std::vector<std::wstring> styles;
    for (const IDoc::StreetStyleZone& zone : m_zones)
        if (std::find(styles.begin(), styles.end(), zone.streetStyle) == styles.end())
            styles.push_back(zone.streetStyle);
    return styles;
}

bool ConvertModel::selectStyle(const std::wstring& key)
{
    const std::vector<std::wstring> styles = streetStyles();
    if (key != AllStyles && std::find(styles.begin(), styles.end(), key) == styles.end())
        return false;
    if (key != m_selected) {
        m_selected = key;
        notify();
    }
    return true;
}

const IDoc::StreetStyleZone* ConvertModel::zoneAt(double station) const
{
    for (const IDoc::StreetStyleZone& zone : m_zones)
        if (station >= zone.start && station <= zone.end)
            return &zone;
    return nullptr;
}

bool ConvertModel::setAssembly(const std::wstring& assembly)
{
    if (assembly.empty() || m_selected.empty())
        return false;
    if (m_selected == AllStyles)
        for (const std::wstring& style : streetStyles())
            m_matches[style] = assembly;
    else
        m_matches[m_selected] = assembly;
    notify();
    return true;
}

std::wstring ConvertModel::assemblyFor(const std::wstring& streetStyle) const
{
    const auto match = m_matches.find(streetStyle);
    return match == m_matches.end() ? std::wstring() : match->second;
}

std::wstring ConvertModel::selectedAssembly() const
{
    if (m_selected != AllStyles)
        return assemblyFor(m_selected);
    const std::vector<std::wstring> styles = streetStyles();
    if (styles.empty())
        return {};
    const std::wstring first = assemblyFor(styles.front());
    for (const std::wstring& style : styles)
        if (assemblyFor(style) != first)
            return {};
    return first;
}

bool ConvertModel::variedAssemblies() const
{
    if (m_selected != AllStyles)
        return false;
    const std::vector<std::wstring> styles = streetStyles();
    for (const std::wstring& style : styles)
        if (assemblyFor(style) != assemblyFor(styles.front()))
            return true;
    return false;
}

void ConvertModel::setPreview(bool on)
{
    if (on == m_preview)
        return;
    m_preview = on;
    notify();
}

void ConvertModel::notify()
{
    if (changed)
        changed();
    if (redraw)
        redraw();
}

} // namespace kvon::ComponentModel
