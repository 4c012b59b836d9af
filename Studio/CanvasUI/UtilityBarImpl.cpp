#include "UtilityBarImpl.h"

#include "UtilityBarButtonImpl.h"
#include "UtilityBarDropdownImpl.h"
#include "UtilityBarDropdownQWidget.h"
#include "UtilityBarProfileButtonImpl.h"
#include "UtilityBarProfileButtonQWidget.h"
#include "UtilityBarQWidget.h"

#include <Oriv_CoreAPI/Analytics.h>

#include <QBoxLayout>
#include <QString>

namespace kvon::uiplatform::studio {

UtilityBarImpl::UtilityBarImpl(widget::Widget* parent, QWidget* centralWidget)
    : UtilityBar(std::make_unique<UtilityBarQWidget>())
{
    setParent(parent);
    setName("utilitybar");
    // Addressed below its parent only: a parent not yet addressed builds the
    // bar's address with its own.
    if (parent && !parent->getURI().empty())
        buildURI();
    if (centralWidget) {
        if (auto* column = qobject_cast<QVBoxLayout*>(centralWidget->layout()))
            column->insertWidget(0, getHostedQWidget(), 0, Qt::Alignment());
    }
}

UtilityBarImpl::~UtilityBarImpl() = default;

std::string UtilityBarImpl::getType() const
{
    return "UtilityBar";
}

std::vector<std::shared_ptr<widget::UIObject>> UtilityBarImpl::getChildObjects() const
{
    return {m_members.begin(), m_members.end()};
}

UtilityBarQWidget* UtilityBarImpl::getUtilityBarQWidget() const
{
    return static_cast<UtilityBarQWidget*>(getHostedQWidget());
}

void UtilityBarImpl::adopt(const WidgetPtr& element)
{
    element->setParent(this);
    element->buildURI();
}

std::shared_ptr<UtilityBarWidget> UtilityBarImpl::makeButton(const std::string& iconName, const std::string& name)
{
    auto button = std::make_shared<UtilityBarButtonImpl>(iconName, name, getUtilityBarQWidget());
    adopt(button);
    UtilityBarWidget* element = button.get();
    // One usage record per click, named by the last segment of the address.
    element->clickedSignal.connect([element](bool) {
        std::string id;
        element->evaluateURI(nullptr, nullptr, &id);
        Analytics::Waypoint waypoint(L"Pravo.UtilityBarAction", L"Pravo.UtilityBarAction.Trigger");
        waypoint.addAttribute(L"Pravo.UtilityBarAction.ID", QString::fromStdString(id).toStdWString());
        waypoint.addAttribute(L"Pravo.UtilityBarAction.Toggled", element->getToggled());
        Analytics::WaypointReached(waypoint);
    });
    return button;
}

UtilityBar::WidgetPtr UtilityBarImpl::addButton(const std::string& iconName, const std::string& name, int alignment)
{
    std::shared_ptr<UtilityBarWidget> button = makeButton(iconName, name);
    getUtilityBarQWidget()->addWidget(button->getHostedQWidget(), alignment);
    m_members.insert(button);
    return button;
}

UtilityBar::WidgetPtr UtilityBarImpl::addButtonBefore(const WidgetPtr& existing, const std::string& iconName,
                                                      const std::string& name)
{
    if (!existing)
        return {};
    std::shared_ptr<UtilityBarWidget> button = makeButton(iconName, name);
    if (!getUtilityBarQWidget()->addWidgetBefore(existing->getHostedQWidget(), button->getHostedQWidget()))
        return {};
    m_members.insert(button);
    return button;
}

UtilityBar::WidgetPtr UtilityBarImpl::addButtonAfter(const WidgetPtr& existing, const std::string& iconName,
                                                     const std::string& name)
{
    if (!existing)
        return {};
    std::shared_ptr<UtilityBarWidget> button = makeButton(iconName, name);
    if (!getUtilityBarQWidget()->addWidgetAfter(existing->getHostedQWidget(), button->getHostedQWidget()))
        return {};
    m_members.insert(button);
    return button;
}

std::shared_ptr<UtilityBarDropdownImpl> UtilityBarImpl::makeDropdown(const std::string& name, const std::string& type,
                                                                     const std::string& iconName, int alignment)
{
    auto dropdown = std::make_shared<UtilityBarDropdownImpl>(name, type, getUtilityBarQWidget());
    adopt(dropdown);
    getUtilityBarQWidget()->addWidget(dropdown->getHostedQWidget(), alignment);
    m_members.insert(dropdown);
    dropdown->setIconName(iconName);
    return dropdown;
}

UtilityBar::WidgetPtr UtilityBarImpl::addProposalsDropdown(int alignment)
{
    m_proposals = makeDropdown("proposals", "UtilityBarProposal", "proposals", alignment);
    return m_proposals;
}

UtilityBar::WidgetPtr UtilityBarImpl::addDesignViewDropdown(int alignment)
{
    m_designView = makeDropdown("designView", "UtilityBarDesignView", "eye_open", alignment);
    return m_designView;
}

UtilityBar::WidgetPtr UtilityBarImpl::addProfileButton(int alignment)
{
    auto profile = std::make_shared<UtilityBarProfileButtonImpl>("profile", getUtilityBarQWidget());
    adopt(profile);
    getUtilityBarQWidget()->addWidget(profile->getHostedQWidget(), alignment);
    m_members.insert(profile);
    m_profile = profile;
    return profile;
}

bool UtilityBarImpl::addWidget(const WidgetPtr& element, int alignment)
{
    if (!element)
        return false;
    adopt(element);
    if (!m_members.insert(element).second)
        return false;
    getUtilityBarQWidget()->addWidget(element->getHostedQWidget(), alignment);
    return true;
}

bool UtilityBarImpl::addNextTo(const WidgetPtr& existing, const WidgetPtr& element, bool after)
{
    if (!element || !existing)
        return false;
    adopt(element);
    if (!m_members.insert(element).second)
        return false;
    UtilityBarQWidget* bar = getUtilityBarQWidget();
    const bool placed = after ? bar->addWidgetAfter(existing->getHostedQWidget(), element->getHostedQWidget())
                              : bar->addWidgetBefore(existing->getHostedQWidget(), element->getHostedQWidget());
    if (!placed)
        m_members.erase(element);
    return placed;
}

bool UtilityBarImpl::addWidgetBefore(const WidgetPtr& existing, const WidgetPtr& element)
{
    return addNextTo(existing, element, false);
}

bool UtilityBarImpl::addWidgetAfter(const WidgetPtr& existing, const WidgetPtr& element)
{
    return addNextTo(existing, element, true);
}

bool UtilityBarImpl::removeWidget(const WidgetPtr& element)
{
    if (!element || m_members.erase(element) == 0)
        return false;
    getUtilityBarQWidget()->removeWidget(element->getHostedQWidget());
    return true;
}

UtilityBar::WidgetPtr UtilityBarImpl::findWidget(const std::string& name) const
{
    const QString wanted = QString::fromStdString(name);
    for (const WidgetPtr& member : m_members) {
        QWidget* widget = member->getHostedQWidget();
        if (widget && widget->objectName() == wanted)
            return member;
    }
    return {};
}

void UtilityBarImpl::setActiveProposal(const std::string& text)
{
    if (m_proposals)
        m_proposals->getProperty("activeItem")->setValue(Dom(text));
}

void UtilityBarImpl::setActiveDesignViewName(const std::string& text)
{
    if (!m_designView)
        return;
    m_designView->getProperty("activeItem")->setValue(Dom(text));
    m_designView->setToolTip(text);
}

void UtilityBarImpl::setActiveDesignViewIcon(const std::string& iconName)
{
    if (m_designView)
        m_designView->setIconName(iconName);
}

void UtilityBarImpl::updateProfile()
{
    if (m_profile)
        m_profile->updateProfile();
}

BBox<2, int> UtilityBarImpl::getProfileClickObjectBounds() const
{
    UtilityBarProfileButtonQWidget* widget = m_profile ? m_profile->profileQWidget() : nullptr;
    return widget ? widget->getClickObjectBounds() : BBox<2, int>();
}

int UtilityBarImpl::getProfileAnchorOffset() const
{
    UtilityBarProfileButtonQWidget* widget = m_profile ? m_profile->profileQWidget() : nullptr;
    return widget ? widget->getAnchorOffset() : 0;
}

BBox<2, int> UtilityBarImpl::getProposalsAnchorBounds() const
{
    UtilityBarDropdownQWidget* face = m_proposals ? m_proposals->dropdownQWidget() : nullptr;
    return face ? face->getAnchorObjectBounds() : BBox<2, int>();
}

BBox<2, int> UtilityBarImpl::getDesignViewAnchorBounds() const
{
    UtilityBarDropdownQWidget* face = m_designView ? m_designView->dropdownQWidget() : nullptr;
    return face ? face->getAnchorObjectBounds() : BBox<2, int>();
}

} // namespace kvon::uiplatform::studio
