#pragma once

// Factory defaults of the stack's shared panels: per panel tag, its place in
// the stack (a sort key) and whether it starts collapsed. Read from
// "styles/panels/StackConfig.json", whose "panelDefaultSettings" lists the
// panels in stack order; the keys are made from that order. A file that
// exists but cannot be read or parsed is moved aside and logged, so a later
// save never writes over it.

#include <Oriv_Json/Dom.h>

#include <map>
#include <string>

namespace kvon {

class StackConfig {
public:
    struct PanelConfig {
        std::string tag;
        bool collapsed = false;
        std::string stackSortKey;
    };

    StackConfig() = default;
    // A missing file gives an empty configuration.
    explicit StackConfig(const std::wstring& path);
    explicit StackConfig(const Dom& dom);

    const PanelConfig* findPanelConfig(const std::string& tag) const;
    // A record for `tag` right after `precedingTag` (at the end when that has
    // none); null, and nothing changed, when `tag` has one already.
    const PanelConfig* insertPanelConfigAfter(const std::string& precedingTag, const std::string& tag,
                                              bool collapsed);
    // False, and nothing changed, when `tag` has no record.
    bool setPanelSortKey(const std::string& tag, const std::string& key);
    const std::map<std::string, PanelConfig>& getPanelConfigs() const { return panelConfigs; }

    // "panelDefaultSettings" in stack order; reads back to the same order.
    Dom serialize() const;
    // Written whole or not at all; false leaves the file as it was. Refuses
    // the path of an unreadable file that could not be moved aside.
    bool save(const std::wstring& path) const;

    // Where an unreadable file was moved to; empty when there was none.
    const std::wstring& getKeptAsidePath() const { return m_keptAsidePath; }
    // The file was there but could not be read or parsed.
    bool wasUnreadable() const { return m_unreadable; }

private:
    void deserialize(const Dom& dom);
    void keepAside(const std::wstring& path, const std::string& message);

    std::map<std::string, PanelConfig> panelConfigs;
    bool m_unreadable = false;
    std::wstring m_keptAsidePath;
    // An unreadable file still at its place (canonical path): never written over.
    std::wstring m_protectedPath;
};

} // namespace kvon
