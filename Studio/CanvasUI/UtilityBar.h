#pragma once

// The strip across the top of the main window's central area: the studio's
// quick buttons, the proposal and design-view selectors and the account
// button, in three groups (StudioContext::Alignment). Elements are found by
// their Qt object name.
//
// Main thread only.

#include "UtilityBarWidget.h"

#include <Oriv_Platform/Math/BBox.h>

#include <memory>
#include <string>

class StudioMainWindow;

namespace kvon::uiplatform {

class UtilityBar : public qt::QtHostWidget {
public:
    using WidgetPtr = std::shared_ptr<UtilityBarWidget>;

    // A bar under `parent`, placed at the top of the window's central widget.
    static std::shared_ptr<UtilityBar> Create(widget::Widget* parent, StudioMainWindow* mainWindow);

    // Lets go of its Qt widget: the central widget deletes it.
    ~UtilityBar() override;
    std::string getType() const override;

    void setActiveDesignView(const std::string& name, const std::string& iconName);

    virtual void setType(const std::string& type);
    virtual WidgetPtr addButton(const std::string& iconName, const std::string& name, int alignment) = 0;
    // Empty when `existing` is in none of the groups.
    virtual WidgetPtr addButtonBefore(const WidgetPtr& existing, const std::string& iconName,
                                      const std::string& name) = 0;
    virtual WidgetPtr addButtonAfter(const WidgetPtr& existing, const std::string& iconName,
                                     const std::string& name) = 0;
    virtual WidgetPtr addProposalsDropdown(int alignment) = 0;
    virtual WidgetPtr addDesignViewDropdown(int alignment) = 0;
    virtual WidgetPtr addProfileButton(int alignment) = 0;
    // False when it is a member already or cannot be placed.
    virtual bool addWidget(const WidgetPtr& element, int alignment) = 0;
    virtual bool addWidgetBefore(const WidgetPtr& existing, const WidgetPtr& element) = 0;
    virtual bool addWidgetAfter(const WidgetPtr& existing, const WidgetPtr& element) = 0;
    virtual bool removeWidget(const WidgetPtr& element) = 0;
    // Exact, case-sensitive object name; empty when none.
    virtual WidgetPtr findWidget(const std::string& name) const = 0;
    virtual void setActiveProposal(const std::string& text) = 0;
    virtual void setActiveDesignViewName(const std::string& text) = 0;
    virtual void setActiveDesignViewIcon(const std::string& iconName) = 0;
    virtual void updateProfile() = 0;
    // Empty boxes and 0 before the element exists.
    virtual BBox<2, int> getProfileClickObjectBounds() const = 0;
    virtual int getProfileAnchorOffset() const = 0;
    virtual BBox<2, int> getProposalsAnchorBounds() const = 0;
    virtual BBox<2, int> getDesignViewAnchorBounds() const = 0;

protected:
    explicit UtilityBar(std::unique_ptr<QWidget> widget);
};

} // namespace kvon::uiplatform
