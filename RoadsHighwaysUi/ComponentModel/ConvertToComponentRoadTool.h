#pragma once

// Converts the active design road, drawn with street styles, into a
// component road. A click on the road, the panel's drop-down or "All
// Styles" chooses which street style the next assembly applies to; the
// panel's link opens the content browser on assemblies, whose pick matches
// the assembly to it. Return, a double click, "Convert" in the menu or the
// panel convert as one undo step "Convert to component road" and end the
// tool; a refusal stores nothing and says why.

#include "ComponentRoadSubSelectionTool.h"

#include <memory>

namespace kvon {

class ConvertToComponentRoadPanel;

namespace ComponentModel {
class ConvertToComponentRoadToolController;
}

class ConvertToComponentRoadTool : public ComponentRoadSubSelectionTool {
    Q_OBJECT

public:
    explicit ConvertToComponentRoadTool(QObject* parent);
    ~ConvertToComponentRoadTool() override;

    std::wstring toolName() const override { return L"Convert to component road tool"; }
    // Opens the panel on the active road.
    void becameActive() override;
    // The panel goes with the tool.
    void detachView() override;
    // "Convert", "All Styles" and "Cancel", run modally.
    void ShowContextMenu(QMouseEvent* event);
    bool ShowContentBrowser() const override { return false; }
    bool onLeftClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onRightClick(QMouseEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onEnterKey(QKeyEvent* event, ComponentModel::HitInfo* hit, bool roadHit) override;
    bool onDoubleClick(QMouseEvent* event) override;
    std::wstring messageText(const std::wstring& key, const std::vector<std::wstring>& arguments) const override;

    // The open panel; null without an active road to convert.
    ConvertToComponentRoadPanel* panel() const { return m_panel.get(); }

public Q_SLOTS:
    // Converts when an assembly was chosen; the tool ends in every case.
    virtual bool convertToAssemblyStyle();
    virtual bool selectAllStyles();
    // The content browser's pick.
    virtual void onStyleSelected(const wchar_t* styleName);

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;

private:
    ComponentModel::ConvertToComponentRoadToolController* convertController();
    void openPanel();

    std::shared_ptr<ConvertToComponentRoadPanel> m_panel;
    QMetaObject::Connection m_styleConnection;
};

} // namespace kvon
