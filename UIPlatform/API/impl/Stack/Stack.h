#pragma once

// The stack: the one column at the side of the main window in which property
// panels are shown one under another, ordered by their sort keys. Its state
// lives in named properties ("asset_tag", "asset_type", "asset_name",
// "visible", "docked", "enabled", "manage_button_checked",
// "manage_button_enabled", "manage_button_tooltip", "navigation_items",
// "navigation_selelection", "autohide" and the read-only "active_state");
// StackImpl and its column widget show them. Panels dock and undock through
// swallow and release, and report their window and key events through the
// stack's notifications, which the stack clients listen to. Auto-hide,
// docked state and geometry are kept per user in "gui://the_stack".

#include <UIPlatform/API/Widget.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <signals.h>

#include <cstddef>
#include <memory>
#include <string>

namespace kvon::uiplatform::panel {
class Panel;
}
namespace kvon::uiplatform::service {
class IUIState;
}
namespace kvon::uiplatform::widget {
class UIContext;
}

namespace kvon::uiplatform::stack {

class AnalysisHub;
class StackImpl;

class Stack : public widget::Widget {
public:
    using Panel = panel::Panel;

    ~Stack() override;
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    // Creates the stack "TheStack" over `root` (may be null: the column then
    // floats); a stack that was there is destroyed. `context` is not used.
    static void Initialize(std::shared_ptr<widget::Widget> root, widget::UIContext* context);
    // The stack, or null while there is none.
    static Stack* Instance();
    // Empties the singleton first, then destroys the stack; nothing when
    // there is none.
    static void Shutdown();

    // A key that sorts strictly between `lower` and `upper` (either may be
    // empty for an open end). Keys are lowercase letters compared byte-wise;
    // keys made from well-formed keys never end in "a", so there is always
    // room below them.
    static std::string GenerateStackSortKeyBetween(const std::string& lower, const std::string& upper);

    std::string getType() const override;
    // The hub bar at the foot of the column.
    std::shared_ptr<AnalysisHub> getAnalysisHub() const { return m_analysisHub; }
    // The value of "visible".
    bool getVisible() const override;
    virtual void setPosition(int x, int y);
    virtual void setPosition(const Vec<2, int>& position);
    // Remembers auto-hide, the auto-hide button's and the manage button's
    // enabled states; restore puts them back once.
    virtual void storePreviousStates();
    virtual void restorePreviousStates();

    // Panels. Without a reference a panel goes where its sort key puts it;
    // a key that is missing, malformed or already taken is replaced by one
    // between the new neighbours.
    void swallow(Panel* panel, Panel* reference, bool after);
    void release(Panel* panel);
    size_t size() const;
    bool empty() const;
    // std::out_of_range past the end.
    Panel* at(size_t index) const;
    // Null when the stack is empty.
    Panel* front() const;
    Panel* back() const;
    bool find(const Panel* panel, size_t* index = nullptr) const;
    bool findReference(const Vec<2, int>& point, Panel*& reference, bool& after, BBox<2, int>* indicator) const;
    void swap(size_t i, size_t j);
    void moveUp(size_t i);
    void moveDown(size_t i);
    void panelDraggingStarted(Panel& panel);
    void panelDraggingEnded(Panel& panel);

    // Properties.
    std::shared_ptr<Property> assetTag() const { return m_assetTag; }
    std::shared_ptr<Property> assetType() const { return m_assetType; }
    std::shared_ptr<Property> assetName() const { return m_assetName; }
    std::shared_ptr<Property> visible() const { return m_visible; }
    std::shared_ptr<Property> docked() const { return m_docked; }
    std::shared_ptr<Property> enabled() const { return m_enabled; }
    std::shared_ptr<Property> manageButtonChecked() const { return m_manageButtonChecked; }
    std::shared_ptr<Property> manageButtonEnabled() const { return m_manageButtonEnabled; }
    std::shared_ptr<Property> manageButtonTooltip() const { return m_manageButtonTooltip; }
    std::shared_ptr<Property> navigationItems() const { return m_navigationItems; }
    std::shared_ptr<Property> navigationSelection() const { return m_navigationSelection; }
    std::shared_ptr<Property> autohide() const { return m_autohide; }
    std::shared_ptr<Property> activeState() const { return m_activeState; }

    std::string getAssetTag() const;
    bool setAssetTag(const std::string& tag);
    std::string getAssetType() const;
    bool setAssetType(const std::string& type);
    kvon::Dom getAssetName() const;
    bool setAssetName(const kvon::Dom& name);
    bool getDocked() const;
    bool setDocked(bool docked);
    bool getEnabled() const;
    bool setEnabled(bool enabled);
    bool getManageButtonChecked() const;
    void setManageButtonChecked(bool checked);
    bool getManageButtonEnabled() const;
    void setManageButtonEnabled(bool enabled);
    std::string getManageButtonToolTip() const;
    bool setManageButtonToolTip(const std::string& text);
    kvon::Dom getNavigationItems() const;
    bool setNavigationItems(const kvon::Dom& items);
    kvon::Dom getNavigationSelection() const;
    bool setNavigationSelection(const kvon::Dom& selection);
    bool isAutohideEnabled() const;
    bool setAutohideEnabled(bool enabled);
    bool isActiveState() const;

    // Asset header.
    void setAssetID(const char* id);
    const std::string& getAssetID() const { return m_assetID; }
    void setAssetNameEditable(bool editable);
    bool getAssetNameEditable() const;

    // Manage mode.
    BBox<2, int> getManageButtonBounds() const;
    void setBottomManageAreaVisible(bool visible);
    bool isBottomManageAreaVisible() const;
    void setManageModeSaveButtonEnabled(bool enabled);
    void setManageModeResetButtonEnabled(bool enabled);

    // Auto-hide: the button; the state is "autohide".
    void setAutohideButtonEnabled(bool enabled);
    bool isAutohideButtonEnabled() const;
    // The strip that stands in for the auto-hidden column; screen coordinates.
    BBox<2, int> getHoverAreaBounds() const;
    bool isHoverAreaVisible() const;

    // The size of the user's last resize of the column; -1 before one.
    int getResizedWidth() const;
    int getResizedHeight() const;
    void loadSettings();
    void storeSettings() const;

    // The user finished resizing the column.
    signals::signal<void()> geometryChanged;
    // Raised for every panel, docked or floating, and when the column stops
    // being active.
    signals::signal<void()> panelWindowDeactivated;
    signals::signal<void()> panelWindowClosing;
    signals::signal<void()> panelEnterKeyReleased;
    signals::signal<void()> panelEscapeKeyReleased;
    signals::signal<void()> manageModeCancelClicked;
    signals::signal<void()> manageModeSaveClicked;
    signals::signal<void()> manageModeResetClicked;
    // The user switched auto-hide: the new state.
    signals::signal<void(bool)> autohideToggled;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    bool setVisible(bool visible);

    StackImpl* getImpl() const;

private:
    Stack(widget::UIContext* context, std::shared_ptr<widget::Widget> root, const std::string& name);

    void connectImpl();
    void onColumnMoved(const Vec<2, int>& point);
    void onManageButtonToggled();
    void onUIStateChanged(const std::shared_ptr<service::IUIState>& previous,
                          const std::shared_ptr<service::IUIState>& next);
    static bool InModelUIState();

    static std::unique_ptr<Stack> s_instance;

    std::shared_ptr<AnalysisHub> m_analysisHub;
    bool m_savedVisible = false;
    bool m_savedAnimationEnabled = false;
    std::string m_assetID;
    signals::connection m_uiStateConnection;
    signals::connections m_implConnections;
    // Outlives nothing: deferred work checks it before touching the stack.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::shared_ptr<Property> m_assetTag;
    std::shared_ptr<Property> m_assetType;
    std::shared_ptr<Property> m_assetName;
    std::shared_ptr<Property> m_visible;
    std::shared_ptr<Property> m_docked;
    std::shared_ptr<Property> m_enabled;
    std::shared_ptr<Property> m_manageButtonChecked;
    std::shared_ptr<Property> m_manageButtonEnabled;
    std::shared_ptr<Property> m_manageButtonTooltip;
    std::shared_ptr<Property> m_navigationItems;
    std::shared_ptr<Property> m_navigationSelection;
    std::shared_ptr<Property> m_autohide;
    std::shared_ptr<Property> m_activeState;
};

} // namespace kvon::uiplatform::stack
