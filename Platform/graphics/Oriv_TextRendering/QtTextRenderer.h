#pragma once

// The canvas's text renderer on Qt: text styles kept by identifier, read
// from a style-definition file of the resource-data folder, changed one at a
// time; whoever paints with a style asks for it at paint time and hears of
// its changes (setStyleChangedCallback).
//
// Style-definition file: {"styles": [{"id": 7, "textColor": "#ffffffff",
// "outlineColor": "#ff000000", "fontFamily": "", "pointSize": 9,
// "outlineThickness": 1.0}, ...]}; a member left out keeps the default of
// TextSettings, colours are Qt colour names ("#AARRGGBB", "#RRGGBB", "red").
//
// Main thread only.

#include <Oriv_TextRendering/TextRenderer.h>
#include <Oriv_TextRendering/TextSettings.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace kvon {

class QtTextRenderer : public TextRenderer {
public:
    QtTextRenderer() = default;

    void setResourceDataPath(const std::wstring& folder) { m_resourceDataPath = folder; }
    const std::wstring& resourceDataPath() const { return m_resourceDataPath; }

    // Reads the styles of `fileName` (a plain name, in the resource-data
    // folder) over those held. False, with the reason logged and the styles
    // unchanged, for a name with a folder part, a missing or unreadable file.
    bool loadStyleDefinition(const std::wstring& fileName);

    // The style of that identifier; TextSettings' defaults for one never set.
    TextSettings loadStyle(int32_t id) const;
    bool hasStyle(int32_t id) const { return m_styles.count(id) != 0; }
    void setStyle(int32_t id, const TextSettings& settings);

    // Counts changes of any style.
    uint64_t revision() const { return m_revision; }
    // Called with the identifier of each changed style (one callback; an
    // empty one removes it).
    void setStyleChangedCallback(std::function<void(int32_t)> callback) { m_changed = std::move(callback); }

private:
    std::wstring m_resourceDataPath;
    std::map<int32_t, TextSettings> m_styles;
    uint64_t m_revision = 0;
    std::function<void(int32_t)> m_changed;
};

} // namespace kvon
