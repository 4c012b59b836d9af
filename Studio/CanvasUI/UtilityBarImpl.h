#pragma once

#include "UtilityBar.h"

#include <QPointer>

#include <memory>
#include <set>

class QWidget;

namespace kvon::uiplatform {
class UtilityBarQWidget;
}

namespace kvon::uiplatform::studio {

class UtilityBarDropdownImpl;
class UtilityBarProfileButtonImpl;

class UtilityBarImpl : public UtilityBar {
public:
    // `centralWidget` must have a vertical box layout; the bar goes on top.
    UtilityBarImpl(widget::Widget* parent, QWidget* centralWidget);
    ~UtilityBarImpl() override;

    std::string getType() const override;
    std::vector<std::shared_ptr<widget::UIObject>> getChildObjects() const override;

    WidgetPtr addButton(const std::string& iconName, const std::string& name, int alignment) override;
    WidgetPtr addButtonBefore(const WidgetPtr& existing, const std::string& iconName,
                              const std::string& name) override;
    WidgetPtr addButtonAfter(const WidgetPtr& existing, const std::string& iconName,
                             const std::string& name) override;
    WidgetPtr addProposalsDropdown(int alignment) override;
    WidgetPtr addDesignViewDropdown(int alignment) override;
    WidgetPtr addProfileButton(int alignment) override;
    bool addWidget(const WidgetPtr& element, int alignment) override;
    bool addWidgetBefore(const WidgetPtr& existing, const WidgetPtr& element) override;
    bool addWidgetAfter(const WidgetPtr& existing, const WidgetPtr& element) override;
    bool removeWidget(const WidgetPtr& element) override;
    WidgetPtr findWidget(const std::string& name) const override;
    void setActiveProposal(const std::string& text) override;
    void setActiveDesignViewName(const std::string& text) override;
    void setActiveDesignViewIcon(const std::string& iconName) override;
    void updateProfile() override;
    BBox<2, int> getProfileClickObjectBounds() const override;
    int getProfileAnchorOffset() const override;
    BBox<2, int> getProposalsAnchorBounds() const override;
    BBox<2, int> getDesignViewAnchorBounds() const override;

    UtilityBarQWidget* getUtilityBarQWidget() const;

private:
    std::shared_ptr<UtilityBarWidget> makeButton(const std::string& iconName, const std::string& name);
    void adopt(const WidgetPtr& element);
    bool addNextTo(const WidgetPtr& existing, const WidgetPtr& element, bool after);
    std::shared_ptr<UtilityBarDropdownImpl> makeDropdown(const std::string& name, const std::string& type,
                                                         const std::string& iconName, int alignment);

    std::shared_ptr<UtilityBarDropdownImpl> m_proposals;
    std::shared_ptr<UtilityBarDropdownImpl> m_designView;
    std::shared_ptr<UtilityBarProfileButtonImpl> m_profile;
    std::set<WidgetPtr> m_members;
};

} // namespace kvon::uiplatform::studio
