/*
 * Keeps the toolbars of the typed values in a map from property name to component. createUi
 * collects caption, unit, anchor and target from the binding handlers, projects the anchor to the
 * screen, then creates a toolbar or joins one, and follows the property. Change notices then come
 * back to onPropertyChanged, which refreshes the field and moves the bar. Two names may share one
 * component, which lives until its last holder lets go.
 */
#include "MTBUiHandler.h"

#include "MTBUiComponent.h"

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/MTBBindingHandlerBase.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

namespace kvon {
namespace DesignGeometry {

MTBUiHandler::MTBUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

MTBUiHandler::~MTBUiHandler()
{
    // Ends the following of properties while this object is still whole, before the members are
    // destroyed.
    clearAll();
}

MTBUiHandler::Presentation MTBUiHandler::gather(const Property& source, const Property& property) const
{
    Presentation p;
    bool placed = false;
    bool targeted = false;
    const auto handlers = source.getBindingHandlers(&property);
    // Handlers are read from last to first, and the walk stops once a toolbar handler and an
    // action handler are found. The last one of each kind therefore wins.
    for (auto it = handlers.rbegin(); it != handlers.rend() && !(placed && targeted); ++it) {
        if (!placed) {
            if (const auto mtb = std::dynamic_pointer_cast<MTBBindingHandlerBase>(*it)) {
                p.anchor = mtb->getAnnoPointAtParam(source, 0.5);
                p.unitType = mtb->unitType();
                p.label = mtb->getLabelText(source);
                placed = true;
                continue;
            }
        }
        if (!targeted) {
            if (const auto action = std::dynamic_pointer_cast<FeaturePropertyActionBindingHandlerBaseAbstract>(*it)) {
                // The target is the action property with the same name as the source; when none
                // matches it stays null.
                for (const auto& candidate : action->getProperties())
                    if (candidate && candidate->getName() == source.getName())
                        p.target = candidate;
                targeted = true;
            }
        }
    }
    return p;
}

bool MTBUiHandler::screenPoint(const Vec3d& anchor, Vec2f& point) const
{
    const std::vector<Vec3f> screen = local2ScreenPoints({anchor});
    // No projected point means there is no place for a toolbar, so the callers give up on placing
    // it.
    if (screen.empty())
        return false;
    point = Vec2f(screen.front().x, screen.front().y);
    return true;
}

void MTBUiHandler::createUi(const Property* source, const std::shared_ptr<Property>& property)
{
    // A name that already has a toolbar is refused, so a repeated call neither doubles the field
    // nor replaces the bar.
    if (!source || !property || !canvas() || m_toolBars.count(property->getName()))
        return;
    const Presentation p = gather(*source, *property);
    Vec2f point;
    if (!screenPoint(p.anchor, point))
        return;

    const auto action = getActionBindingHandler(*source, *property);
    const std::vector<int> ignoredKeys = action ? action->getIgnoredKeys() : std::vector<int>();
    // Without an action handler the field is lockable, ignores no keys and gets no ranges.
    const bool lockable = action ? action->isLockable(*source) : true;
    std::vector<MTBUiComponent::Range> ranges;
    if (action)
        for (const auto& range : action->getValueRanges())
            ranges.push_back(range);

    std::shared_ptr<MTBUiComponent> component;
    // The size counts names, not bars. With one name registered a second may join its bar; the map
    // then holds two names, and a third property gets a bar of its own.
    if (action && action->joinsExistingToolBar() && m_toolBars.size() == 1) {
        component = m_toolBars.begin()->second;
        component->addEdit(property->getName(), property, p.target, p.unitType, ignoredKeys, p.label, lockable);
        // The shared component is stored under the second name too, so changes to either property
        // find it. The bar stays where it was placed.
        m_toolBars[property->getName()] = component;
    } else {
        component = MTBUiComponent::Create(property, p.target, p.unitType, ignoredKeys, p.label, lockable);
        component->setScreenPos(point);
        m_toolBars[property->getName()] = component;
        component->focus();
    }
    // Ranges go in after the field exists. On a shared bar they reach every field with a matching
    // unit, not just the new one.
    component->updateRanges(ranges);
    followChanges(property);
}

void MTBUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (!property)
        return;
    const auto it = m_toolBars.find(property->getName());
    if (it == m_toolBars.end())
        return;
    const std::vector<Property*> bindings = property->getBindingProperties();
    for (Property* binding : bindings) {
        // The value is written before the anchor is projected, so the field is current even if the
        // bar cannot be moved. With several bindings the last one sets the position.
        it->second->updateValue(property, value.asDouble(0.0));
        Vec2f point;
        if (!binding || !screenPoint(gather(*binding, *property).anchor, point))
            return;
        it->second->setScreenPos(point);
    }
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

void MTBUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    // Names are collected first because removeUi erases from the map, which would invalidate the
    // iterator of this loop. A null list removes every toolbar.
    std::vector<std::string> gone;
    for (const auto& entry : m_toolBars)
        if (!properties || !properties->getProperty(entry.first))
            gone.push_back(entry.first);
    removeUi(gone);
}

void MTBUiHandler::clearAll()
{
    stopFollowingAll();
    m_toolBars.clear();
}

void MTBUiHandler::removeUi(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        // erase returns 0 for an unknown name, so only names held here stop being followed. A
        // shared bar remains while its other name is in the map.
        if (m_toolBars.erase(name))
            stopFollowing(name);
    }
}

std::shared_ptr<MTBUiComponent> MTBUiHandler::toolBar(const std::string& name) const
{
    const auto it = m_toolBars.find(name);
    return it == m_toolBars.end() ? nullptr : it->second;
}

void MTBUiHandler::hideAll() {}

void MTBUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
