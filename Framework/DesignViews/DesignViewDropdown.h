#pragma once

// The flyout of the utility bar's design views button: one row per design
// view (presets first, then custom views, each kind by priority), the
// active one selected. Picking a row activates its view; the footer opens
// the view options panel, resets the active preset and creates a custom
// view from the active one. The design view module does the work; the
// drop-down forwards the user's choices and follows the module's
// notifications. Once the module unloads the drop-down is empty and inert.
//
// Main thread only.

#include <UIPlatform/API/impl/Dropdown/Flyout.h>

#include <Framework/Signals/signals.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace kvon {

class DesignView;
class DesignViewItem;
class DesignViewModule;

namespace uiplatform::controls {
class PushButton;
}

class DesignViewDropdown : public uiplatform::dropdown::Flyout {
public:
    using DesignViews = std::vector<std::unique_ptr<DesignView>>;

    // `designViews` is the list of the loaded module (`getDesignViews`).
    DesignViewDropdown(uiplatform::widget::Widget* parent, const DesignViews& designViews);
    DesignViewDropdown(QWidget* parent, const DesignViews& designViews);
    ~DesignViewDropdown() override;

    using Flyout::show;
    // Builds the rows on the first call, then shows the flyout at the box.
    void show(const BBox<2, int>& anchorBox) override;

    // The module the drop-down serves; null once it unloaded.
    DesignViewModule* module() const { return m_module; }

    // The row's item of a view; null when it has no row.
    std::shared_ptr<DesignViewItem> item(const std::string& id) const;
    std::shared_ptr<uiplatform::controls::PushButton> configureButton() const { return m_configureView; }
    std::shared_ptr<uiplatform::controls::PushButton> resetButton() const { return m_resetView; }
    std::shared_ptr<uiplatform::controls::PushButton> addButton() const { return m_addView; }

protected:
    void onSelectedRowChanged(const uiplatform::dropdown::DropdownRow& row) override;

private:
    void init();
    std::shared_ptr<uiplatform::controls::PushButton> addFooterButton(const char* objectName, const char* text,
                                                                       const char* tooltip, const char* suffix,
                                                                       const char* iconPath);
    void buildRows();
    void addDesignViewRow(DesignView* view);
    void onDesignViewAdded(const DesignView* view);
    void onDesignViewRemoved(const std::string& id);
    void onActiveDesignViewChanged(const DesignView* current);
    void onModuleUnloading();

    const DesignViews* m_designViews;
    bool m_rowsBuilt = false;
    DesignViewModule* m_module = nullptr;
    std::shared_ptr<uiplatform::controls::PushButton> m_configureView;
    std::shared_ptr<uiplatform::controls::PushButton> m_resetView;
    std::shared_ptr<uiplatform::controls::PushButton> m_addView;
    std::map<std::string, std::weak_ptr<DesignViewItem>> m_items;
    signals::connections m_moduleConnections;
    signals::connections m_itemConnections;
    // Shared with the deferred removals: they do nothing once the drop-down
    // is gone.
    std::shared_ptr<bool> m_alive;
};

} // namespace kvon
