/*
 * Shows grips as point markers on the profile-view graph and turns mouse input there into messages
 * for the core. createUi reads a grip from its binding, stores it by property name, draws it and
 * binds the mouse hook; onPropertyChanged reads it again and redraws. In onGraphMouse a press
 * selects a grip and starts a drag, moves send the pointer's place, and the release ends the drag.
 * A move does not shift the marker itself, which follows the property. m_dragged and m_moved carry
 * the drag from one event to the next.
 */
#include "ProfileViewGripUiHandler.h"

#include "ProfileViewGraph.h"
#include "SelectionInfo.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/GripBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <QColor>
#include <QString>

#include <cmath>

namespace kvon {
namespace DesignGeometry {

namespace {

// How near (in pixels) a press must be to take a grip.
constexpr double kProfileGripPickPixels = 8.0;

Dom profileGripSelectionMessage(const SelectionInfo& selection)
{
    Dom message = Dom::Object();
    message[ContextMenuRecipe::SelectionInfo] = selection.toDom();
    return message;
}

// The message takes three numbers; a graph point has two, so the third is 0.
Dom profileGripPoint(const QPointF& p)
{
    Dom point = Dom::Array();
    point.append(p.x());
    point.append(p.y());
    point.append(0.0);
    return point;
}

} // namespace

ProfileViewGripUiHandler::ProfileViewGripUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                                   std::shared_ptr<Dom> style)
    : GripUiHandler(tool, std::move(journal), std::move(style))
{
}

ProfileViewGripUiHandler::~ProfileViewGripUiHandler()
{
    // Takes the markers and the hook off the graph while the members that name them still exist.
    ProfileViewGripUiHandler::clearAll();
}

const LocalCSTransforms* ProfileViewGripUiHandler::localEditCS() const
{
    // No local frame applies, since grip points are used as graph coordinates.
    return nullptr;
}

ICanvas* ProfileViewGripUiHandler::canvas() const
{
    return profileViewCanvas();
}

GraphCanvas* ProfileViewGripUiHandler::graphCanvas() const
{
    return profileViewCanvas();
}

// Fills the place, type and element ids but not the property, which createUi sets. False means
// there is no binding handler, no point, or a first point that is not finite.
bool ProfileViewGripUiHandler::readGrip(const Property& source, const Property& gripProperty, ProfileGrip& grip)
{
    const auto binding = getBindingHandler(source, gripProperty);
    if (!binding)
        return false;
    const std::vector<Vec3d> points = binding->getGeometryPoints(source);
    // The points are graph coordinates as they are: no terrain under them.
    if (points.empty() || !std::isfinite(points.front().x) || !std::isfinite(points.front().y))
        return false;
    grip.at = QPointF(points.front().x, points.front().y);
    if (const auto typed = std::dynamic_pointer_cast<GripBindingHandlerBase>(binding)) {
        grip.gripType = typed->getGripType();
        grip.elementIds = typed->getGripElementIds(source);
    } else {
        // Without a typed grip handler the source property's name serves as the type, and the ids
        // come from its "ElementIds" array; a value that is not an array gives no ids.
        grip.gripType = source.getName();
        const Dom& ids = source.getValue()["ElementIds"];
        for (size_t i = 0; ids.isArray() && i < ids.size(); ++i)
            grip.elementIds.push_back(ids[i].asString());
    }
    return true;
}

void ProfileViewGripUiHandler::drawGrip(const std::string& name, const ProfileGrip& grip)
{
    // The dragged grip has its own colour, so m_dragged must be set or cleared before this is
    // called.
    if (GraphCanvas* graph = graphCanvas())
        graph->setPoint(QString::fromStdString(name), grip.at, m_dragged == name ? QColor(0xE1, 0xA6, 0x00)
                                                                                   : QColor(0x01, 0x75, 0x39));
}

void ProfileViewGripUiHandler::createUi(const Property* source, const std::shared_ptr<Property>& gripProperty)
{
    if (!source || !gripProperty || !graphCanvas() || m_profileGrips.count(gripProperty->getName()))
        return;
    ProfileGrip grip;
    if (!readGrip(*source, *gripProperty, grip))
        return;
    grip.property = gripProperty;
    const std::string& name = gripProperty->getName();
    // The reference stays good because std::map does not move its entries when others are added.
    const ProfileGrip& stored = m_profileGrips[name] = grip;
    drawGrip(name, stored);
    m_hook.bind();
    // The drag messages are kept once per grip type, from the last action handler in the list, and
    // later grips of that type share them. If none is found, the next grip of the type searches
    // again.
    if (!m_messages.count(stored.gripType)) {
        const auto handlers = source->getBindingHandlers(gripProperty.get());
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
            if (const auto action = std::dynamic_pointer_cast<FeaturePropertyActionBindingHandlerBaseAbstract>(*it)) {
                m_messages[stored.gripType] = {action->getActionProperty("_mouseLocation"),
                                               action->getActionProperty("_mouseButtonUp")};
                break;
            }
    }
    AnnoStyleRecord style;
    if (m_visibilityController)
        m_visibilityController->setViewBasedVisibility(name, readAnnoStyle(*source, style) ? style.viewDirection
                                                                                                : std::string());
    followChanges(gripProperty);
    FeaturePropertyUiHandlerBase::createUi(source, gripProperty);
}

void ProfileViewGripUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (!property)
        return;
    const auto it = m_profileGrips.find(property->getName());
    if (it == m_profileGrips.end())
        return;
    // A failed reading keeps the old place, and with several bindings the last good one wins. The
    // type stays as createUi stored it, since it is the key into m_messages.
    for (Property* binding : property->getBindingProperties()) {
        ProfileGrip grip;
        if (binding && readGrip(*binding, *property, grip)) {
            it->second.at = grip.at;
            it->second.elementIds = grip.elementIds;
        }
    }
    drawGrip(it->first, it->second);
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

void ProfileViewGripUiHandler::setVisibility(const std::string& propertyName, bool visible)
{
    if (GraphCanvas* graph = graphCanvas(); graph && m_profileGrips.count(propertyName))
        graph->setItemVisible(QString::fromStdString(propertyName), visible);
}

void ProfileViewGripUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    std::vector<std::string> gone;
    for (const auto& entry : m_profileGrips)
        if (!properties || !properties->getProperty(entry.first))
            gone.push_back(entry.first);
    if (!gone.empty())
        removeUi(gone);
}

void ProfileViewGripUiHandler::removeUi(const std::vector<std::string>& names)
{
    GraphCanvas* graph = profileViewCanvas(false);
    for (const std::string& name : names) {
        stopFollowing(name);
        if (m_profileGrips.erase(name) && graph)
            graph->removeMarker(QString::fromStdString(name));
        // Ends a drag of the removed grip, so later moves find nothing to drag.
        if (m_dragged == name)
            m_dragged.clear();
        if (m_visibilityController)
            m_visibilityController->removeFromCache(name);
    }
    // The mouse hook stays only while there are grips to pick.
    if (m_profileGrips.empty())
        m_hook.unbind();
}

void ProfileViewGripUiHandler::clearAll()
{
    // The names are copied because removeUi erases the entries they come from.
    std::vector<std::string> names;
    for (const auto& entry : m_profileGrips)
        names.push_back(entry.first);
    removeUi(names);
    m_hook.unbind();
    stopFollowingAll();
}

void ProfileViewGripUiHandler::hideAll()
{
    for (const auto& entry : m_profileGrips)
        setVisibility(entry.first, false);
}

void ProfileViewGripUiHandler::showAll()
{
    for (const auto& entry : m_profileGrips)
        setVisibility(entry.first, true);
}

void ProfileViewGripUiHandler::initMessageProperties(const std::vector<std::shared_ptr<Property>>& messages)
{
    GripUiHandler::initMessageProperties(messages);
    for (const auto& message : messages) {
        if (!message)
            continue;
        // The first message of each name is kept; a later one with the same name matches no
        // branch.
        if (message->getName() == Msg_GripSelectionChanged && !m_selectionChanged)
            m_selectionChanged = message;
        else if (message->getName() == Msg_CursorUpdate && !m_cursor)
            m_cursor = message;
        else if (message->getName() == Msg_ContextMenu_RequestMenuRecipe && !m_menuRequest)
            m_menuRequest = message;
    }
}

// Returns the visible grip nearest the pointer, or an empty name when none is in reach. At equal
// distances the later name wins, because the test is <=.
std::string ProfileViewGripUiHandler::gripAt(const GraphCanvas::MouseInput& input) const
{
    std::string best;
    double bestDistance = kProfileGripPickPixels;
    GraphCanvas* graph = graphCanvas();
    for (const auto& entry : m_profileGrips) {
        if (graph && !graph->isItemVisible(QString::fromStdString(entry.first)))
            continue;
        // Offsets are scaled to pixels on each axis, so the reach does not depend on zoom: 0.5 and
        // 0.2 units at 10 and 30 pixels per unit are 5 and 6 pixels, a distance of about 7.8,
        // which is within 8.
        const double dx = (entry.second.at.x() - input.point.x()) * input.pixelsPerUnit.x();
        const double dy = (entry.second.at.y() - input.point.y()) * input.pixelsPerUnit.y();
        const double distance = std::hypot(dx, dy);
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = entry.first;
        }
    }
    return best;
}

SelectionInfo ProfileViewGripUiHandler::gripSelection(const ProfileGrip& grip) const
{
    // Starts from the selection last stored in the message, so fields not set below keep their
    // values.
    SelectionInfo selection = m_selectionChanged
                                  ? SelectionInfo::fromDom(m_selectionChanged->getValue()[ContextMenuRecipe::SelectionInfo])
                                  : SelectionInfo();
    selection.typeString = "grip";
    selection.gripTypeString = grip.gripType;
    selection.elemIds = grip.elementIds;
    selection.mouseLocLCS = Vec3d(grip.at.x(), grip.at.y(), 0.0);
    return selection;
}

void ProfileViewGripUiHandler::selectGrip(const ProfileGrip& grip)
{
    if (m_selectionChanged)
        m_selectionChanged->setValue(profileGripSelectionMessage(gripSelection(grip)));
}

// Returns true when a grip took the input. A press counts only on a grip, and moves and the
// release only while m_dragged names a grip still held here.
bool ProfileViewGripUiHandler::onGraphMouse(const GraphCanvas::MouseInput& input)
{
    switch (input.kind) {
    case GraphCanvas::MouseInput::Press: {
        if (input.button != Qt::LeftButton && input.button != Qt::RightButton)
            return false;
        const std::string name = gripAt(input);
        if (name.empty())
            return false;
        const ProfileGrip& grip = m_profileGrips.at(name);
        // A right press selects first, so the menu is requested with the selection already stored,
        // and it starts no drag.
        if (input.button == Qt::RightButton) {
            selectGrip(grip);
            // The menu runs now; the grip may be gone when it returns.
            if (m_menuRequest)
                m_menuRequest->setValue(profileGripSelectionMessage(gripSelection(grip)));
            return true;
        }
        m_dragged = name;
        m_moved = false;
        selectGrip(grip);
        if (m_cursor)
            m_cursor->setValue(Dom(Msg_ClosedHandCursor));
        drawGrip(name, grip);
        return true;
    }
    case GraphCanvas::MouseInput::Move: {
        const auto it = m_profileGrips.find(m_dragged);
        // The button is checked as well: a move without the left button held is not a drag, even
        // if m_dragged is still set.
        if (it == m_profileGrips.end() || !(input.buttons & Qt::LeftButton))
            return false;
        // A place that is not finite is swallowed: the drag goes on, but the core gets no such
        // coordinates.
        if (!std::isfinite(input.point.x()) || !std::isfinite(input.point.y()))
            return true;
        const auto messages = m_messages.find(it->second.gripType);
        if (messages != m_messages.end() && messages->second.mouseLocation) {
            Dom ids = Dom::Array();
            for (const std::string& id : it->second.elementIds)
                ids.append(id);
            Dom message = Dom::Object();
            message["_mouseLocation"] = profileGripPoint(input.point);
            message["_gripInfo"] = ids;
            message["_keypressed"] = static_cast<int>(input.modifiers);
            message["_isByMouseDragging"] = true;
            // Set only when a place is sent, so the release sends its button-up message only for
            // drags the core has heard of.
            m_moved = true;
            messages->second.mouseLocation->setValue(message);
        }
        return true;
    }
    case GraphCanvas::MouseInput::Release: {
        const std::string name = m_dragged;
        // Cleared before drawGrip below, so the grip goes back to its normal colour; the copy in
        // name finds it again.
        m_dragged.clear();
        const auto it = m_profileGrips.find(name);
        if (it == m_profileGrips.end())
            return false;
        const auto messages = m_messages.find(it->second.gripType);
        // A click without a move sends nothing here. The message can change or remove the grip, so
        // the grip is looked up again before it is redrawn.
        if (m_moved && messages != m_messages.end() && messages->second.mouseButtonUp)
            messages->second.mouseButtonUp->setValue(Dom(static_cast<int>(input.modifiers)));
        m_moved = false;
        if (m_cursor)
            m_cursor->setValue(Dom(Msg_RestoreCursor));
        // Wherever the core left the grip (a refused move leaves it in place).
        if (const auto found = m_profileGrips.find(name); found != m_profileGrips.end())
            drawGrip(name, found->second);
        return true;
    }
    }
    return false;
}

} // namespace DesignGeometry
} // namespace kvon
