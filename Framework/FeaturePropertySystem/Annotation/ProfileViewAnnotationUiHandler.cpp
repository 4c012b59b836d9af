#include "ProfileViewAnnotationUiHandler.h"

#include <Framework/FeaturePropertySystem/ProfileViewGraph.h>
#include <Framework/Graphs/GraphCanvas.h>

#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <QString>

#include <cmath>

namespace kvon {
namespace DesignGeometry {

ProfileViewAnnotationUiHandler::ProfileViewAnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                                               std::shared_ptr<Dom> style)
    : AnnotationUiHandler(tool, std::move(journal), std::move(style))
{
}

ProfileViewAnnotationUiHandler::~ProfileViewAnnotationUiHandler()
{
    ProfileViewAnnotationUiHandler::clearAll();
}

const LocalCSTransforms* ProfileViewAnnotationUiHandler::localEditCS() const
{
    return nullptr;
}

ICanvas* ProfileViewAnnotationUiHandler::canvas() const
{
    return nullptr;
}

GraphCanvas* ProfileViewAnnotationUiHandler::graphCanvas() const
{
    return profileViewCanvas();
}

QWidget* ProfileViewAnnotationUiHandler::labelWidget() const
{
    return profileViewWidget();
}

bool ProfileViewAnnotationUiHandler::drawLabel(const Property* bindingProperty, const Property& property)
{
    GraphCanvas* graph = graphCanvas();
    AnnoUiRecord record;
    bool arc = false;
    if (!graph || !fillAnnoUiRecord(bindingProperty, &property, m_dimensionMode, record, arc))
        return false;
    const Vec3d& at = record.points.front();
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        return false;
    graph->setLabel(QString::fromStdString(property.getName()), QPointF(at.x, at.y),
                    QString::fromStdWString(record.text));
    return true;
}

void ProfileViewAnnotationUiHandler::createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property)
{
    if (!bindingProperty || !property || m_labels.count(property->getName()) || !drawLabel(bindingProperty, *property))
        return;
    const std::string& name = property->getName();
    m_labels.insert(name);
    AnnoStyleRecord style;
    if (m_visibilityController)
        m_visibilityController->setViewBasedVisibility(name, readAnnoStyle(*bindingProperty, style) ? style.viewDirection
                                                                                                    : std::string());
    followChanges(property);
    FeaturePropertyUiHandlerBase::createUi(bindingProperty, property);
}

void ProfileViewAnnotationUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (!property || !m_labels.count(property->getName()))
        return;
    for (Property* binding : property->getBindingProperties())
        if (binding)
            drawLabel(binding, *property);
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

void ProfileViewAnnotationUiHandler::onUnitChanged(const std::shared_ptr<PropertyList>& properties)
{
    if (!properties)
        return;
    const auto names = m_labels;
    for (const std::string& name : names)
        if (const auto property = properties->getProperty(name))
            onPropertyChanged(property.get(), Dom("onUnitChanged"));
}

void ProfileViewAnnotationUiHandler::setVisibility(const std::string& propertyName, bool visible)
{
    if (GraphCanvas* graph = graphCanvas(); graph && m_labels.count(propertyName))
        graph->setItemVisible(QString::fromStdString(propertyName), visible);
}

void ProfileViewAnnotationUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    std::vector<std::string> gone;
    for (const std::string& name : m_labels)
        if (!properties || !properties->getProperty(name))
            gone.push_back(name);
    if (!gone.empty())
        removeUi(gone);
}

void ProfileViewAnnotationUiHandler::removeUi(const std::vector<std::string>& names)
{
    GraphCanvas* graph = profileViewCanvas(false);
    for (const std::string& name : names) {
        stopFollowing(name);
        if (m_labels.erase(name) && graph)
            graph->removeMarker(QString::fromStdString(name));
        if (m_visibilityController)
            m_visibilityController->removeFromCache(name);
    }
}

void ProfileViewAnnotationUiHandler::clearAll()
{
    const std::vector<std::string> names(m_labels.begin(), m_labels.end());
    removeUi(names);
    stopFollowingAll();
}

void ProfileViewAnnotationUiHandler::hideAll()
{
    for (const std::string& name : m_labels)
        setVisibility(name, false);
}

void ProfileViewAnnotationUiHandler::showAll()
{
    for (const std::string& name : m_labels)
        setVisibility(name, true);
}

} // namespace DesignGeometry
} // namespace kvon
