#pragma once

// The palette of feature-creation tools of one studio view, made when a
// document is set on the view and kept for that document. It keeps the
// model's copy of the draw-tool settings files up to date and loads them,
// makes one tool and one command per record (plus the edit tool, always
// entry 0), places the commands on the main window's toolbar, activates a
// tool when its command triggers, keeps the commands' toggled state on the
// view's current tool, and drives the content browser of the view's HUD.
//
// Classes without a tool of their own draw with the generic draw tool; a
// record whose tool cannot be made here (a design-geometry tool, a road tool
// without a database) keeps its command, but disabled: triggering it cannot
// start a tool that does not exist.
//
// Main thread only.

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class StudioView;

namespace kvon {

class Dom;
class DrawToolSettings;
class FeatureOpCheckSequence;
class Tool;

namespace Platform::Properties {
class PropertyList;
}
namespace uiplatform::service {
class Command;
}

class DrawToolManager : public QObject {
    Q_OBJECT

public:
    using CommandPtr = std::shared_ptr<uiplatform::service::Command>;
    using SettingsMap = std::map<uint16_t, std::vector<std::shared_ptr<DrawToolSettings>>>;

    struct ToolEntry {
        std::shared_ptr<DrawToolSettings> settings; // empty for the edit entry
        std::shared_ptr<Tool> tool;                 // empty when no tool could be made
        CommandPtr command;                         // property "toolIndex": the entry's index
    };

    // Loads the settings and builds the palette; a view without a document
    // gets only the edit entry.
    explicit DrawToolManager(StudioView* view);
    ~DrawToolManager() override;

    // Activates the entry named by the command's "toolIndex" (0 when absent).
    void ActivateTool(const Platform::Properties::PropertyList& command);
    void activateEditTool();

    // The first record of the class in the active view's palette; empty when
    // there is none.
    static std::shared_ptr<DrawToolSettings> GetDrawSettings(uint16_t classId);

    // The style or part the user picked goes to the current draw tool;
    // nothing for null or empty, nor when the current tool does not draw.
    void setActiveToolDrawStyle(const wchar_t* style);

    // Sends the document's style collection to the content browser; nothing
    // while the document's styles offer no collection to list.
    void loadStylesToContentBrowser();

    static QString getTranslatedToolName(const std::wstring& toolName);
    static QString getTranslatedToolTipText(const std::wstring& toolName);
    static QString defaultToolTip(const std::wstring& toolName);

    const std::vector<ToolEntry>& entries() const { return m_entries; }
    const SettingsMap& settingsByClass() const { return m_settingsByClass; }

public Q_SLOTS:
    void OnActiveToolChanged(kvon::Tool* newTool);
    void OnToolStarted(kvon::Tool* tool);
    void OnToolFinished(kvon::Tool* tool);
    void OnToolCanceled(kvon::Tool* tool);
    void OnStyleAdded(const QString& id);
    void OnStyleChanged(const QString& id);
    void OnStyleDeleted(const QString& id);
    void OnStyleRenamed(const QString& oldId, const QString& newId);
    void OnCatalogAdded(const QString& name);
    void OnCatalogDeleted(const QString& name);
    void OnCatalogRenamed(const QString& oldName, const QString& newName);
    void OnCollectionRefreshed();
    void OnTessalyModeChanged(bool enabled);

private:
    void LoadToolSettings();
    void createEditEntry();
    void createDrawTools();
    std::shared_ptr<Tool> createToolForEntry(const std::shared_ptr<DrawToolSettings>& settings);
    void configureToolMenus(DrawToolSettings& settings) const;
    // Tooltip, icon and one toolbar button per placement; `groups` limits
    // the placements to those groups when not empty.
    void placeOnToolbar(const ToolEntry& entry, const std::vector<QString>& groups) const;
    void showContentBrowserForTool(Tool* tool);
    void removeToolsFromToolbar();
    void callHud(const char* function, const Dom& arguments);
    bool isTessalyMode() const;

    StudioView* m_view;
    ToolEntry m_editEntry;
    std::vector<ToolEntry> m_entries;
    SettingsMap m_settingsByClass;
    std::unique_ptr<FeatureOpCheckSequence> m_checkSequence;
};

} // namespace kvon
