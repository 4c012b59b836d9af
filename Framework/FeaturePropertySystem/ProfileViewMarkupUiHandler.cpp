#include "ProfileViewMarkupUiHandler.h"

#include "ProfileViewGraph.h"
#include "SelectionInfo.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/Common/DesignGeometryMessageKeys.h>

#include <Framework/Graphs/GraphCanvas.h>

#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <QString>

namespace kvon {
namespace DesignGeometry {

namespace {

// How near (in pixels) the pointer must be to a line to take it.
constexpr double kProfileLinePickPixels = 6.0;

} // namespace

const Color ProfileViewMarkupUiHandler::lineColour{0x01, 0x75, 0x39, 0xFF};

ProfileViewMarkupUiHandler::ProfileViewMarkupUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                                       std::shared_ptr<Dom> style)
    : MarkupUiHandler(tool, std::move(journal), std::move(style))
{
}

ProfileViewMarkupUiHandler::~ProfileViewMarkupUiHandler()
{
    if (m_selectionChanged)
        m_selectionChanged->unbind(&m_selectionChanged);
    ProfileViewMarkupUiHandler::clearAll();
}

const LocalCSTransforms* ProfileViewMarkupUiHandler::localEditCS() const
{
    return nullptr;
}

ICanvas* ProfileViewMarkupUiHandler::canvas() const
{
    return profileViewCanvas();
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
    const QString item = QString::fromStdString(name);
    graph.setCurve(item, points, QColor(lineColour.r, lineColour.g, lineColour.b, lineColour.a));
    graph.setCurveWidth(item, name == m_graphHovered || name == m_graphSelected ? highlightedLineWidth : lineWidth);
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
    m_hook.bind();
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
    m_hook.unbind();
    stopFollowingAll();
}

void ProfileViewMarkupUiHandler::removeUi(const std::vector<std::string>& names)
{
    GraphCanvas* graph = profileViewCanvas(false);
    for (const std::string& name : names) {
        stopFollowing(name);
        if (m_elements.erase(name) && graph)
            graph->removeCurve(QString::fromStdString(name));
        if (m_graphHovered == name)
            m_graphHovered.clear();
        if (m_graphSelected == name)
            m_graphSelected.clear();
        if (m_visibilityController)
            m_visibilityController->removeFromCache(name);
    }
    if (m_elements.empty())
        m_hook.unbind();
}

void ProfileViewMarkupUiHandler::initMessageProperties(const std::vector<std::shared_ptr<Property>>& messages)
{
    MarkupUiHandler::initMessageProperties(messages);
    for (const auto& message : messages) {
        if (!message)
            continue;
        if (message->getName() == Msg_GripSelectionChanged && !m_selectionChanged) {
            m_selectionChanged = message;
            // A grip taken on the graph ends the line's selection.
            message->bindChanged(&m_selectionChanged, [this](const Property*, const Dom& value) {
                if (!m_graphSelected.empty()
                    && SelectionInfo::fromDom(value[ContextMenuRecipe::SelectionInfo]).typeString == "grip")
                    highlight(m_graphHovered, std::string());
            });
        } else if (message->getName() == Msg_ContextMenu_RequestMenuRecipe && !m_menuRequest) {
            m_menuRequest = message;
        }
    }
}

std::string ProfileViewMarkupUiHandler::lineAt(const GraphCanvas::MouseInput& input, QPointF* nearest) const
{
    GraphCanvas* graph = profileViewCanvas(false);
    std::string best;
    double bestDistance = kProfileLinePickPixels;
    for (const auto& entry : m_elements) {
        if (!graph)
            break;
        QPointF on;
        const double distance = graph->curveDistancePixels(QString::fromStdString(entry.first), input.point, &on);
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = entry.first;
            if (nearest)
                *nearest = on;
        }
    }
    return best;
}

void ProfileViewMarkupUiHandler::highlight(const std::string& hovered, const std::string& selected)
{
    m_graphHovered = hovered;
    m_graphSelected = selected;
    if (GraphCanvas* graph = profileViewCanvas(false))
        for (const auto& entry : m_elements)
            graph->setCurveWidth(QString::fromStdString(entry.first),
                                 entry.first == hovered || entry.first == selected ? highlightedLineWidth : lineWidth);
}

bool ProfileViewMarkupUiHandler::onGraphMouse(const GraphCanvas::MouseInput& input)
{
    if (input.kind == GraphCanvas::MouseInput::Move) {
        // No hover while something is dragged.
        if (input.buttons == Qt::NoButton) {
            const std::string over = lineAt(input);
            if (over != m_graphHovered)
                highlight(over, m_graphSelected);
        }
        return false;
    }
    if (input.kind != GraphCanvas::MouseInput::Press)
        return false;
    QPointF at;
    const std::string name = lineAt(input, &at);
    // The line and the point on it where the press was.
    auto message = [&] {
        SelectionInfo selection =
            m_selectionChanged ? SelectionInfo::fromDom(m_selectionChanged->getValue()[ContextMenuRecipe::SelectionInfo])
                               : SelectionInfo();
        selection.typeString = "element";
        selection.elemIds = {m_elements.at(name).elementKey};
        selection.mouseLocLCS = Vec3d(at.x(), at.y(), 0.0);
        Dom value = Dom::Object();
        value[ContextMenuRecipe::SelectionInfo] = selection.toDom();
        return value;
    };
    if (input.button == Qt::LeftButton) {
        highlight(m_graphHovered, name);
        if (!name.empty() && m_selectionChanged)
            m_selectionChanged->setValue(message());
        // A drag from a line still pans the graph.
        return false;
    }
    if (input.button != Qt::RightButton || name.empty() || !m_menuRequest)
        return false;
    highlight(name, m_graphSelected);
    // The menu runs now; the line may be gone when it returns.
    m_menuRequest->setValue(message());
    return true;
}

} // namespace DesignGeometry
} // namespace kvon
