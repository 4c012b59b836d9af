#include "HelperGizmoUiHandler.h"

#include "PlaygroundGizmoUiComponent.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Framework/Tools/DrawTools/DesignGeometry/HelperGizmoBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <QString>

#include <cmath>

namespace kvon {
namespace DesignGeometry {

HelperGizmoUiHandler::HelperGizmoUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                           std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
    m_colorMap = {{0, Color(0x1C, 0x32, 0x4A, 0xFF)}, {1, Color(0x52, 0x46, 0x28, 0xFF)},
                  {2, Color(0x01, 0x75, 0x39, 0xFF)}, {3, Color(0x9D, 0x05, 0xC3, 0xFF)},
                  {4, Color(0x1C, 0x32, 0x4A, 0xFF)}, {5, Color(0x01, 0x75, 0x39, 0xFF)}};
    m_visibilityController = std::make_shared<VisibilityController>(this, planViewOfTool());
}

HelperGizmoUiHandler::~HelperGizmoUiHandler()
{
    HelperGizmoUiHandler::clearAll();
}

const HelperGizmoInfo& HelperGizmoUiHandler::helperGizmoInfo(const std::string& name) const
{
    static const HelperGizmoInfo none;
    const auto it = m_elements.find(name);
    return it == m_elements.end() ? none : it->second;
}

void HelperGizmoUiHandler::setVisibility(const std::string& propertyName, bool visible)
{
    const auto it = m_elements.find(propertyName);
    if (!m_sceneGraphics || it == m_elements.end())
        return;
    if (visible)
        m_sceneGraphics->showElement(it->second.elementName);
    else
        m_sceneGraphics->hideElement(it->second.elementName);
}

void HelperGizmoUiHandler::createUi(const Property* source, const std::shared_ptr<Property>& property)
{
    if (!source || !property || m_elements.count(property->getName()) || !updateHelperGizmo(source, *property, true))
        return;
    followChanges(property);
    FeaturePropertyUiHandlerBase::createUi(source, property);
}

void HelperGizmoUiHandler::drawLines(const HelperGizmoInfo& r, bool create)
{
    m_sceneGraphics->setPlainLineWidth(plainLineWidth());
    if (create)
        m_sceneGraphics->createElementLines(r.elementName, r.geometry, r.color, r.dashed, r.heightOffset, r.lineWidth,
                                            r.styleFlag, r.symbolPath, r.shapeTypeFlag);
    else
        m_sceneGraphics->updateElementLines(r.elementName, r.geometry, r.color, r.dashed, r.heightOffset, r.lineWidth,
                                            r.styleFlag, r.symbolPath, r.shapeTypeFlag);
}

bool HelperGizmoUiHandler::updateHelperGizmo(const Property* source, const Property& property, bool create)
{
    if (!m_sceneGraphics) {
        if (!canvas())
            return false;
        m_sceneGraphics = std::make_shared<PlaygroundGizmoUiComponent>(dynamic_cast<DrawToolBase*>(tool()), canvas(),
                                                                       localEditCS());
        m_sceneGraphics->Show();
    }
    HelperGizmoInfo record;
    if (!fillHelperGizmoInfo(source, property, record))
        return false;
    const HelperGizmoInfo& stored = m_elements[property.getName()] = record;
    drawLines(stored, create);
    if (create)
        m_visibilityController->setViewBasedVisibility(property.getName(), stored.viewDirection);
    return true;
}

bool HelperGizmoUiHandler::fillHelperGizmoInfo(const Property* source, const Property& property,
                                               HelperGizmoInfo& record)
{
    if (!source)
        return false;
    record.elementName = QString::fromStdString(property.getName()).toStdWString();
    const auto handlers = source->getBindingHandlers(&property);
    std::shared_ptr<HelperGizmoBindingHandlerBase> helper;
    for (auto it = handlers.rbegin(); it != handlers.rend() && !helper; ++it)
        helper = std::dynamic_pointer_cast<HelperGizmoBindingHandlerBase>(*it);
    if (!helper)
        return false;
    const std::vector<Vec3d> points = helper->getGeometryPoints(*source);
    record.lineWidth = helper->getLineWidth() * screenScale();
    record.heightOffset = helper->getElevationOffset(screenScale());
    record.styleFlag = helper->getStyleOption();
    record.color = helper->getColor();
    record.dashed = helper->isDashed();
    record.symbolPath = helper->getSymbolFile();
    // Styles are kept under the binding property's name, as for labels.
    AnnoStyleRecord style;
    if (readAnnoStyle(*source, style))
        record.viewDirection = style.viewDirection;
    if (const auto binding = getBindingHandler(*source, property)) {
        if (record.color == Color(0, 0, 0, 0)) {
            record.color = binding->getDrawColor(*source, m_colorMap);
            const int state = binding->getElementStatusState(*source);
            if (state == 2)
                record.color = Color(0xFE, 0xFF, 0x32, 0xFF);
            else if (state == 3)
                record.color = Color(0xE1, 0xA6, 0x00, 0xFF);
        }
    }
    if (const auto action = getActionBindingHandler(*source, property))
        if (action->getActionStatus(*source) != -1)
            record.dashed = action->isActionDashed(*source);
    record.geometry.SetGeometryType(GeometryBuffer::GT_LineString);
    bool first = true;
    for (Vec3d point : points) {
        point.z = terrainElevationAt(point);
        record.geometry.AddPoint(first, point);
        record.points.push_back(point);
        first = false;
    }
    return true;
}

void HelperGizmoUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (!property || !m_sceneGraphics || !m_elements.count(property->getName()))
        return;
    for (Property* binding : property->getBindingProperties())
        if (binding)
            updateHelperGizmo(binding, *property, false);
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

bool HelperGizmoUiHandler::onGizmoUpdate(float, float, double, DesignGeometryUI::ViewChangeInfo& change)
{
    if (!m_sceneGraphics)
        return false;
    const float scale = change.screenScale;
    if (!std::isnan(scale) && !std::isnan(m_screenScale) && scale != m_screenScale) {
        m_screenScale = scale;
        for (auto& entry : m_elements) {
            HelperGizmoInfo& record = entry.second;
            record.lineWidth = static_cast<float>(static_cast<double>(scale) * 1.4);
            if (m_sceneGraphics->hasElement(record.elementName)) {
                drawLines(record, false);
                m_visibilityController->resetVisibilityBasedOnCurrentViewDirection(entry.first);
            }
        }
    }
    if (m_visibilityController && change.planViewChanged)
        m_visibilityController->onViewChange(change.planView, false);
    return true;
}

void HelperGizmoUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    if (!m_sceneGraphics)
        return;
    const auto records = m_elements;
    for (const auto& entry : records) {
        if (properties && properties->getProperty(entry.first))
            continue;
        if (!m_sceneGraphics->hasElement(entry.second.elementName))
            continue;
        m_sceneGraphics->removeElement(entry.second.elementName);
        m_elements.erase(entry.first);
        stopFollowing(entry.first);
        m_visibilityController->removeFromCache(entry.first);
    }
    m_visibilityController->onViewChange(m_visibilityController->isPlanView(), true);
}

void HelperGizmoUiHandler::clearAll()
{
    stopFollowingAll();
    if (!m_sceneGraphics)
        return;
    m_sceneGraphics->SetDone();
    for (const auto& entry : m_elements)
        m_sceneGraphics->removeElement(entry.second.elementName);
    m_elements.clear();
    m_sceneGraphics.reset();
}

void HelperGizmoUiHandler::removeUi(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        stopFollowing(name);
        const auto it = m_elements.find(name);
        if (it != m_elements.end() && m_sceneGraphics)
            m_sceneGraphics->removeElement(it->second.elementName);
    }
}

void HelperGizmoUiHandler::hideAll() {}

void HelperGizmoUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
