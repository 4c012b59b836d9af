#include "InputWidgetUiHandler.h"

#include "OwnedDimensionUiHandler.h"

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/InputWidgetBindingHandlerBase.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidgetForDouble.h>

#include <cmath>
#include <limits>

namespace kvon {
namespace DesignGeometry {

InputWidgetUiHandler::InputWidgetUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                           std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, journal, style),
      m_dimensionHandler(std::make_shared<OwnedDimensionUiHandler>(*this, tool, journal, style))
{
}

InputWidgetUiHandler::~InputWidgetUiHandler()
{
    InputWidgetUiHandler::clearAll();
}

std::shared_ptr<InputWidgetUiHandler::Widget> InputWidgetUiHandler::widget(const std::string& name) const
{
    const auto it = m_widgets.find(name);
    return it == m_widgets.end() ? nullptr : it->second;
}

bool InputWidgetUiHandler::labelCentre(const std::string& name, Vec3d& centre) const
{
    AnnoAPI* api = annoApi();
    const AnnoID id = m_dimensionHandler->getAnnoID(name);
    if (!api || id == AnnoAPI::InvalidID)
        return false;
    const BBox<2, float> box = api->getAnnoScreenBBox(id);
    if (!(box.max.x >= box.min.x) || !(box.max.y >= box.min.y))
        return false;
    centre = screen2Local((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, false);
    return true;
}

bool InputWidgetUiHandler::anchorOf(const Property& source, const Property& property, Vec3d& anchor,
                                    UnitType& unitType) const
{
    const auto handlers = source.getBindingHandlers(&property);
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        const auto input = std::dynamic_pointer_cast<InputWidgetBindingHandlerBase>(*it);
        if (!input)
            continue;
        anchor = input->getAnnoPointAtParam(source, 0.5);
        unitType = input->unitType();
        labelCentre(property.getName(), anchor);
        return true;
    }
    return false;
}

void InputWidgetUiHandler::place(Widget& widget, const Vec3d& anchor, bool show) const
{
    const auto q = local2GlobalScreen(anchor);
    const BBox<2, int> box = widget.getBounds();
    const int x = q[0] - (box.max.x - box.min.x) / 2;
    const int y = q[1] - (box.max.y - box.min.y) / 2;
    if (show)
        widget.show(Vec<2, int>(x, y));
    else
        widget.setPosition(x, y);
}

void InputWidgetUiHandler::createUi(const Property* source, const std::shared_ptr<Property>& property)
{
    if (!source || !property || m_widgets.count(property->getName()))
        return;
    Vec3d anchor;
    UnitType unitType = UT_Length;
    if (!anchorOf(*source, *property, anchor, unitType))
        return;
    const auto binding = getBindingHandler(*source, *property);
    const auto action = getActionBindingHandler(*source, *property);
    if (!binding || !action)
        return;
    const std::string baseId = binding->getElementIdDom(*source)["BaseId"].asString();
    const auto target = action->getTargetProperty(baseId, source->getName());
    if (!target)
        return;
    const auto lock = action->getLockProperty(target->getName());

    // A field whose value is on its way to the target keeps its binding.
    for (const auto& entry : m_widgets) {
        const auto value = entry.second->value();
        if (!value || m_monitor.isChanging(value.get()))
            continue;
        value->unbind(target);
        if (lock)
            lock->unbind(entry.second->locked());
    }

    m_dimensionHandler->createUi(source, property);
    labelCentre(property->getName(), anchor);
    m_dimensionHandler->updateAnnoStyle(m_dimensionHandler->getAnnoID(property->getName()), 2);

    // Values below zero reach the validator, which says why they are refused.
    const auto widget = Widget::Create(property.get(), target.get(), unitType, false, lock.get(), {},
                                       {createPositiveValueValidator()}, std::numeric_limits<double>::lowest(),
                                       std::numeric_limits<double>::max());
    if (!widget)
        return;
    widget->setAutoSelectAllText(true);
    widget->setAvoidMovedOverCursor(true);
    place(*widget, anchor, true);
    widget->activateWindow();
    m_monitor.watch(widget->value().get());
    m_widgets[property->getName()] = widget;
    followChanges(property);
}

void InputWidgetUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (!property)
        return;
    const auto it = m_widgets.find(property->getName());
    if (it == m_widgets.end())
        return;
    for (Property* source : property->getBindingProperties()) {
        Vec3d anchor;
        UnitType unitType = UT_Length;
        if (!source || !anchorOf(*source, *property, anchor, unitType))
            continue;
        place(*it->second, anchor, false);
        if (it->second->getVisible())
            it->second->activateWindow();
        break;
    }
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

void InputWidgetUiHandler::onUnitChanged(const std::shared_ptr<PropertyList>& properties)
{
    if (!properties)
        return;
    for (const auto& entry : properties->getProperties()) {
        if (!entry.second || !m_widgets.count(entry.first))
            continue;
        stopFollowing(entry.first);
        removeUi({entry.first});
        for (Property* source : entry.second->getBindingProperties())
            createUi(source, entry.second);
    }
}

void InputWidgetUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    const auto widgets = m_widgets;
    for (const auto& entry : widgets) {
        if (properties && properties->getProperty(entry.first))
            continue;
        // Hidden at the first synchronisation without its property, gone at the second.
        if (entry.second->getVisible()) {
            entry.second->setVisible(false);
            continue;
        }
        m_monitor.unwatch(entry.second->value().get());
        stopFollowing(entry.first);
        m_widgets.erase(entry.first);
    }
    m_dimensionHandler->synchronize(properties);
}

void InputWidgetUiHandler::clearAll()
{
    m_monitor.clear();
    stopFollowingAll();
    m_widgets.clear();
    if (m_dimensionHandler)
        m_dimensionHandler->clearAll();
}

void InputWidgetUiHandler::removeUi(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const auto it = m_widgets.find(name);
        if (it == m_widgets.end())
            continue;
        if (const auto value = it->second->value())
            m_monitor.unwatch(value.get());
        stopFollowing(name);
        m_widgets.erase(it);
    }
    m_dimensionHandler->removeUi(names);
}

void InputWidgetUiHandler::hideAll()
{
    for (const auto& entry : m_widgets)
        entry.second->setVisible(false);
    m_dimensionHandler->hideAll();
}

void InputWidgetUiHandler::showAll()
{
    for (const auto& entry : m_widgets)
        entry.second->setVisible(true);
    m_dimensionHandler->showAll();
}

bool InputWidgetUiHandler::onGizmoUpdate(float, float, double, DesignGeometryUI::ViewChangeInfo&)
{
    AnnoAPI* api = annoApi();
    if (!canvas())
        return false;
    for (const auto& entry : m_widgets) {
        const AnnoID id = m_dimensionHandler->getAnnoID(entry.first);
        if (id == AnnoAPI::InvalidID)
            continue;
        Vec3d centre;
        if (!labelCentre(entry.first, centre)) {
            entry.second->setVisible(false);
            continue;
        }
        const bool reshow = api && api->isShown(id) && !entry.second->getVisible();
        place(*entry.second, centre, reshow);
        if (reshow)
            entry.second->activateWindow();
    }
    return true;
}

} // namespace DesignGeometry
} // namespace kvon
