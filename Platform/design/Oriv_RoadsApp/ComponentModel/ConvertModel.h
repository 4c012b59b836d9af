#pragma once

// What the convert tool works on: the stretches of one design road with
// their street styles, the assembly matched to each street style and which
// style (or all of them) the next choice of assembly applies to. The tool
// and its panel share it; they call back through the three actions.

#include "IDoc.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kvon::ComponentModel {

class ConvertModel {
public:
    // The selection key that stands for every street style of the road.
    static const wchar_t* const AllStyles; // "ComponentRoad_All_Assembly_Styles_Unique_Key"

    ConvertModel(int64_t road, std::vector<IDoc::StreetStyleZone> zones);

    int64_t road() const { return m_road; }
    const std::vector<IDoc::StreetStyleZone>& zones() const { return m_zones; }
    // Each street style once, in the order along the road.
    std::vector<std::wstring> streetStyles() const;

    // A street style of the road or AllStyles; false (nothing changes) for
    // any other key.
    bool selectStyle(const std::wstring& key);
    const std::wstring& selectedStyle() const { return m_selected; }
    // The stretch at the station; null off the road.
    const IDoc::StreetStyleZone* zoneAt(double station) const;

    // Matches the assembly to the selected style, or to every style.
    bool setAssembly(const std::wstring& assembly);
    // The assembly matched to a street style; empty when none.
    std::wstring assemblyFor(const std::wstring& streetStyle) const;
    // What the selection shows: its style's assembly; for all styles their
    // common one, empty when some have none.
    std::wstring selectedAssembly() const;
    // All styles are selected and their matches differ.
    bool variedAssemblies() const;
    // Some style of the road carries a match of its own.
    bool hasMatches() const { return !m_matches.empty(); }

    bool preview() const { return m_preview; }
    void setPreview(bool on);

    // Set by the tool: runs the conversion, gives the tool up.
    std::function<bool()> convert;
    std::function<void()> cancel;
    // Raised after every change above: the panel's values, then the
    // controller's preview.
    std::function<void()> changed;
    std::function<void()> redraw;
    // The application's text for a message key (set by the controller).
    std::function<std::wstring(const std::wstring& key)> text;

private:
    void notify();

    int64_t m_road;
    std::vector<IDoc::StreetStyleZone> m_zones;
    std::map<std::wstring, std::wstring> m_matches;
    std::wstring m_selected;
    bool m_preview = false;
};

} // namespace kvon::ComponentModel
