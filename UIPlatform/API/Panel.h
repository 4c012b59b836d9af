#pragma once

// A titled, collapsible box of sections, shown floating in a tool window of
// its own, docked into the stack, or (dockable panels) glued to the main
// view. Its state lives in named properties:
//   "title", "visible" (granted visibility), "visible_logic" (the visibility
//   last asked for, granted or not), "enabled" (a disabled panel is never
//   shown; enabling it shows it again when it was asked to show),
//   "collapsed", "in_stack", "stack_sort_key", "dockable", "docked".
// The panel stores its placement in the application's settings
// (loadSettings/storeSettings) and snaps to its screen's edges after the
// user moved it.

#include <UIPlatform/API/ContainerWidget.h>

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <signals.h>

#include <memory>
#include <string>
#include <vector>

class QSettings;

namespace kvon {
class PanelImpl;
class SectionImpl;
}

namespace kvon::uiplatform::service {
class IUIStateChangeResponder;
}

namespace kvon::uiplatform::widget {
class UIContext;
class UISettings;
}

namespace kvon::uiplatform::panel {

class Row;
class Section;

class Panel : public widget::ContainerWidget {
public:
    using SectionPtr = std::shared_ptr<Section>;
    using RowPtr = std::shared_ptr<Row>;

    // An empty style sheet stands for "panel/Panel.qss"; `translucent` gives
    // the floating window a translucent background.
    Panel(widget::UIContext* context, const std::string& title, const std::string& name,
          const std::wstring& styleSheet = std::wstring(), const std::wstring& configStyleSheet = std::wstring(),
          bool translucent = false);
    ~Panel() override;

    std::string getType() const override;
    // The value of "visible".
    bool getVisible() const override;

    virtual void show(const Vec<2, int>& position);
    virtual void show();
    virtual void hide();
    virtual void setPosition(int x, int y);
    virtual void setPosition(const Vec<2, int>& position);
    virtual void setPositionSize(int x, int y, int width, int height, bool fixedWidth, bool fixedHeight);
    virtual void loadSettings(QSettings& settings);
    virtual void storeSettings(QSettings& settings);
    virtual bool stackablePanelInStackDefault() const;
    virtual void storePreviousStates();
    virtual void restorePreviousStates();
    // The latest responder replaces the former one.
    virtual void setUIStateChangeResponder(std::shared_ptr<service::IUIStateChangeResponder> responder);

    // Sections.
    SectionPtr addSection(const SectionPtr& section);
    void addSections(const std::vector<SectionPtr>& sections);
    SectionPtr createSection(const std::string& title = std::string(), bool collapsed = false,
                             bool showTitleBar = true, const std::string& name = std::string(),
                             const std::wstring& styleSheet = std::wstring(),
                             const std::wstring& configStyleSheet = std::wstring());
    void removeSection(const SectionPtr& section);
    void removeSections(const std::vector<SectionPtr>& sections);
    // The first section of exactly that name.
    SectionPtr getSection(const std::string& name) const;
    std::vector<SectionPtr> getSections() const;
    SectionPtr getLastSection() const;
    SectionPtr getLastSectionWithRows() const;
    // Backwards through the sections and their rows: the first row with items.
    RowPtr getLastRowWithItems() const;
    // Rows above and below the sections for the callers' own widgets.
    RowPtr getTopCapRow() const;
    RowPtr getBottomCap() const;

    // Properties.
    std::shared_ptr<Property> title() const { return m_title; }
    std::shared_ptr<Property> visible() const { return m_visible; }
    std::shared_ptr<Property> enabled() const { return m_enabled; }
    std::shared_ptr<Property> collapsed() const { return m_collapsed; }
    std::shared_ptr<Property> inStack() const { return m_inStack; }
    std::shared_ptr<Property> docked() const { return m_docked; }
    std::shared_ptr<Property> stackSortKey() const { return m_stackSortKey; }
    std::string getTitle() const;
    bool isEnabled() const;
    bool isCollapsed() const;
    bool isInStack() const;
    bool getDocked() const;
    bool getDockable() const;
    std::string getStackSortKey() const;
    bool setTitle(const std::string& title);
    // False when refused: a disabled panel is not shown, nor any panel on
    // the home screen.
    bool setVisible(bool visible);
    bool setEnabled(bool enabled);
    bool setCollapsed(bool collapsed);
    bool setInStack(bool inStack);
    bool setDocked(bool docked);
    bool setStackSortKey(const std::string& key);

    // Title bar and window.
    void enableCloseButton(bool enable);
    void enableCollapseButton(bool enable);
    void enableEnableButton(bool enable);
    void enableMoving(bool enable);
    bool isMovingEnabled() const;
    bool isEnableButtonChecked() const;
    void setEnableButtonChecked(bool checked);
    void setShowWithoutActivating(bool withoutActivating);
    bool showWithoutActivating() const;
    // Only a stackable panel can be in the stack; switching it off releases it.
    void setStackable(bool stackable);
    bool isStackable() const;
    // The saved values while a placement record is held, else the current ones.
    bool basePanelIsCollapsed() const;
    bool basePanelIsInStack() const;

    // While one lives (the command that opens a panel runs inside it), a
    // floating panel shown for the first time opens beside `anchor`, the
    // command's box on the screen, as a drop-down opens: below it, or above
    // it when the screen has no room below. Without one it opens over the
    // main window. Main thread only.
    class OpeningAnchor {
    public:
        explicit OpeningAnchor(const BBox<2, int>& anchor);
        ~OpeningAnchor();
        OpeningAnchor(const OpeningAnchor&) = delete;
        OpeningAnchor& operator=(const OpeningAnchor&) = delete;
        // The innermost living scope's anchor; an empty box without one.
        static BBox<2, int> Current();
        // The top-left corner of a window of `size` beside `anchor`, inside `available`.
        static Vec<2, int> PlaceBeside(const BBox<2, int>& anchor, const Vec<2, int>& size,
                                       const BBox<2, int>& available);

    private:
        BBox<2, int> m_previous;
    };

    // The user toggled the title bar's enable button: its checked state.
    signals::signal<void(bool)> enableButtonToggled;
    // A drag ended with the panel having entered (true) or left the stack.
    signals::signal<void(bool)> inStackChangedByDrag;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

    virtual void adjustPositionAfterUserDragged(const Vec<2, int>& oldPosition, const Vec<2, int>& newPosition);
    virtual bool getBottomCapNeeded() const;
    virtual widget::UISettings createSettings(QSettings& settings) const;
    virtual void onWindowDeactivatedEvent() {}
    virtual void onWindowClosingEvent() {}
    virtual void onEnterKeyReleasedEvent() {}
    virtual void onEscapeKeyReleasedEvent() {}

    std::shared_ptr<Property> visibleLogic() const { return m_visibleLogic; }
    bool getVisibleLogic() const;
    bool setVisibleLogic(bool visibleLogic);
    bool setDockable(bool dockable);

    kvon::PanelImpl* getImpl() const;

private:
    friend class kvon::SectionImpl;

    void onVisibleChanging(const kvon::Dom& value, bool* cancel);
    void onDragStarted();
    void onWindowMoved(const Vec<2, int>& oldPosition, const Vec<2, int>& newPosition);
    void onDragEnded(const Vec<2, int>& position);
    void onWindowDeactivated();
    void onWindowClosing();
    void onEnterPressed();
    void onEscapePressed();
    void applyInStack(bool inStack);
    void adjustDockableToMainView();
    void updateDockPosition();
    void clearDockedPanel();
    void reportInStackChangeByDrag();

    std::shared_ptr<Property> m_title;
    std::shared_ptr<Property> m_visible;
    std::shared_ptr<Property> m_visibleLogic;
    std::shared_ptr<Property> m_enabled;
    std::shared_ptr<Property> m_collapsed;
    std::shared_ptr<Property> m_inStack;
    std::shared_ptr<Property> m_stackSortKey;
    std::shared_ptr<Property> m_dockable;
    std::shared_ptr<Property> m_docked;
    // The negation of the in-stack state last reported by inStackChangedByDrag.
    bool m_lastReportedInStackNegated = false;
    signals::connections m_implSubscriptions;
    signals::connection m_dockTargetSubscription;
};

} // namespace kvon::uiplatform::panel
