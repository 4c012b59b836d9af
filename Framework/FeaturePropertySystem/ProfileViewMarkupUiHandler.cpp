#include "ProfileViewMarkupUiHandler.h"

#include "ProfileViewGraph.h"

#include <Framework/Graphs/GraphCanvas.h>

#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <QString>

namespace kvon {
namespace DesignGeometry {

const Color ProfileViewMarkupUiHandler::lineColour{0x01, 0x75, 0x39, 0xFF};

ProfileViewMarkupUiHandler::ProfileViewMarkupUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                                       std::shared_ptr<Dom> style)
    : MarkupUiHandler(tool, std::move(journal), std::move(style))
{
}

ProfileViewMarkupUiHandler::~ProfileViewMarkupUiHandler()
{
    ProfileViewMarkupUiHandler::clearAll();
}

const LocalCSTransforms* ProfileViewMarkupUiHandler::localEditCS() const
{
    return nullptr;
}

ICanvas* ProfileViewMarkupUiHandler::canvas() const
{
    return nullptr;
}

GraphCanvas* ProfileViewMarkupUiHandler::graphCanvas() const
{
    return profileViewCanvas();
}

void ProfileViewMarkupUiHandler::drawLine(GraphCanvas& graph, const std::string& name,
                                          const HelperGizmoInfo& record) const
{
    // Dashes, widths and highlights of the 3-D markup do not apply here.
    QVector<QPointF> points;
    points.reserve(static_cast<int>(record.points.size()));
    for (const Vec3d& p : record.points)
        points.append(QPointF(p.x, p.y));
    graph.setCurve(QString::fromStdString(name), points,
                   QColor(lineColour.r, lineColour.g, lineColour.b, lineColour.a));
}

bool ProfileViewMarkupUiHandler::updateHelperGizmo(const Property* source, const Property& property, bool create)
{
    GraphCanvas* graph = graphCanvas();
    if (!graph || !tool())
        return false;
    HelperGizmoInfo record;
    if (!fillHelperGizmoInfo(source, property, record))
        return false;
    const HelperGizmoInfo& stored = m_elements[property.getName()] = record;
    drawLine(*graph, property.getName(), stored);
    if (create && m_visibilityController)
        m_visibilityController->setViewBasedVisibility(property.getName(), stored.viewDirection);
    return true;
}

bool ProfileViewMarkupUiHandler::refreshElement(const std::string& name)
{
    GraphCanvas* graph = graphCanvas();
    const auto it = m_elements.find(name);
    if (!graph || it == m_elements.end() || !graph->curveNames().contains(QString::fromStdString(name)))
        return false;
    drawLine(*graph, name, it->second);
    if (m_visibilityController)
        m_visibilityController->resetVisibilityBasedOnCurrentViewDirection(name);
    return true;
}

void ProfileViewMarkupUiHandler::setVisibility(const std::string& propertyName, bool visible)
{
    if (GraphCanvas* graph = graphCanvas(); graph && m_elements.count(propertyName))
        graph->setItemVisible(QString::fromStdString(propertyName), visible);
}

void ProfileViewMarkupUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (!property || !m_elements.count(property->getName()))
        return;
    for (Property* binding : property->getBindingProperties())
        if (binding)
            updateHelperGizmo(binding, *property, false);
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

void ProfileViewMarkupUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    const auto records = m_elements;
    for (const auto& entry : records)
        if (!properties || !properties->getProperty(entry.first))
            removeUi({entry.first});
}

void ProfileViewMarkupUiHandler::clearAll()
{
    std::vector<std::string> names;
    for (const auto& entry : m_elements)
        names.push_back(entry.first);
    removeUi(names);
    stopFollowingAll();
}

void ProfileViewMarkupUiHandler::removeUi(const std::vector<std::string>& names)
{
    GraphCanvas* graph = profileViewCanvas(false);
    for (const std::string& name : names) {
        stopFollowing(name);
        if (m_elements.erase(name) && graph)
            graph->removeCurve(QString::fromStdString(name));
        if (m_visibilityController)
            m_visibilityController->removeFromCache(name);
    }
}

} // namespace DesignGeometry
} // namespace kvon
