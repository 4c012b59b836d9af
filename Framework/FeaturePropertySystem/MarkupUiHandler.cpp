/*
 * Lets the user hover, select, drag and right-click helper lines in the view, and passes those
 * actions to the core as property values. Lines live in m_elements, where m_hoveredName and
 * m_selectedName point by name; a line's look is changed in its record and then redrawn by
 * refreshElement. createUi stores the action properties under the gizmo name, and the mouse and
 * key methods look them up through the selected line's actionKey. Selection is shared with the
 * rest of the tool through the message property bound in initMessageProperties, so that must run
 * before mouse input has an effect.
 */
#include "MarkupUiHandler.h"

#include "PlaygroundGizmoUiComponent.h"
#include "SelectionInfo.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Framework/Tools/DrawTools/DesignGeometry/HelperGizmoBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <QString>
#include <Qt>

#include <cmath>
#include <limits>

namespace kvon {
namespace DesignGeometry {

namespace {


// Distance in plan from p to the segment a-b.
double markupSegmentDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    // This is the squared length, which makes t a fraction of the segment: 0 at a, 1 at b. For
    // a=(0,0), b=(10,0), p=(3,4) it is 100, t is 30/100 = 0.3 and the distance is 4. A segment of
    // zero length takes t = 0, which avoids a division by zero and measures to a.
    const double length = dx * dx + dy * dy;
    double t = length > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0;
    // Clamping keeps the nearest point on the segment. With the same a and b, p=(13,4) gives t =
    // 1.3, cut to 1, and a distance of 5 to the end b.
    t = std::max(0.0, std::min(1.0, t));
    const double cx = a.x + t * dx - p.x, cy = a.y + t * dy - p.y;
    return std::sqrt(cx * cx + cy * cy);
}

Dom markupSelectionMessage(const SelectionInfo& selection)
{
    // Same layout as currentSelection reads back: the selection sits under the SelectionInfo key.
    Dom message = Dom::Object();
    message[ContextMenuRecipe::SelectionInfo] = selection.toDom();
    return message;
}

} // namespace

MarkupUiHandler::MarkupUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : HelperGizmoUiHandler(tool, std::move(journal), std::move(style))
{
}

MarkupUiHandler::~MarkupUiHandler()
{
    // The bound callback captures this, so it must be removed before the object goes.
    if (m_gripSelectionChanged)
        m_gripSelectionChanged->unbind(this);
}

float MarkupUiHandler::normalWidth() const
{
    // Line widths are multiples of the screen scale: at scale 0.5 a normal line is 0.7 wide and a
    // highlighted one 2.0.
    return static_cast<float>(static_cast<double>(screenScale()) * 1.4);
}

float MarkupUiHandler::highlightWidth() const
{
    return screenScale() * 4.0f;
}

SelectionInfo MarkupUiHandler::currentSelection() const
{
    // Before the selection message has been bound this yields a default SelectionInfo.
    return m_gripSelectionChanged ? SelectionInfo::fromDom(m_gripSelectionChanged->getValue()[ContextMenuRecipe::SelectionInfo])
                                  : SelectionInfo();
}

bool MarkupUiHandler::refreshElement(const std::string& name)
{
    // Redraws a line from its stored record, so callers change width and flags first. Returns
    // false for a name that is unknown or not yet in the scene; the record still keeps the change.
    const auto it = m_elements.find(name);
    if (it == m_elements.end() || !m_sceneGraphics || !m_sceneGraphics->hasElement(it->second.elementName))
        return false;
    drawLines(it->second, false);
    if (m_visibilityController)
        m_visibilityController->resetVisibilityBasedOnCurrentViewDirection(name);
    return true;
}

bool MarkupUiHandler::visibleInView(const std::string& name, const HelperGizmoInfo& record) const
{
    // Lines marked "All" pass before the custom hide is looked at, so that hide does not affect
    // the answer for them.
    if (!m_visibilityController || record.viewDirection == "All")
        return true;
    if (m_visibilityController->isCustomHide(name))
        return false;
    // As the visibility controller shows them: "Plan" lines in plan views,
    // "Profile" lines in side views, others in both.
    if (record.viewDirection == "Plan")
        return m_visibilityController->isPlanView();
    if (record.viewDirection == "Profile")
        return !m_visibilityController->isPlanView();
    return true;
}

std::string MarkupUiHandler::pick(float x, float y) const
{
    const Vec3d local = screen2Local(x, y, false);
    // A line is hit within a quarter of the screen scale: at scale 2.0 that is 0.5 in local units,
    // measured in plan without height.
    const double tolerance = screenScale() * 0.25;
    double best = std::numeric_limits<double>::infinity();
    std::string result;
    for (const auto& entry : m_elements) {
        const std::vector<Vec3d>& points = entry.second.points;
        bool first = true;
        // Written as i + 1 < size so that an empty list does not wrap round, as size() - 1 would;
        // a single point has no segment to hit.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const double distance = markupSegmentDistance(local, points[i + 1], points[i]);
            // The negated tests also reject a NaN distance. At equal distance the line found
            // earlier stays.
            if (!(distance <= tolerance) || !(distance < best))
                continue;
            // Visibility is asked at most once per line, and only when a segment is close enough
            // to win. A hidden line is dropped whole, so it cannot cover a visible one behind it.
            if (first && !visibleInView(entry.first, entry.second))
                break;
            first = false;
            result = entry.first;
            best = distance;
        }
    }
    return result;
}

void MarkupUiHandler::clearHover()
{
    const auto it = m_elements.find(m_hoveredName);
    // The selected line keeps its highlight even when it is also the hovered one.
    if (it == m_elements.end() || m_hoveredName == m_selectedName)
        return;
    const std::string name = m_hoveredName;
    m_hoveredName.clear();
    it->second.lineWidth = normalWidth();
    refreshElement(name);
}

void MarkupUiHandler::setHovered(const std::string& name)
{
    const auto it = m_elements.find(name);
    if (it == m_elements.end())
        return;
    // The old line goes back to normal width before the new name is stored, since clearHover works
    // on m_hoveredName. An unknown name returned above leaves the hover as it was.
    clearHover();
    m_hoveredName = name;
    it->second.lineWidth = highlightWidth();
    refreshElement(name);
}

void MarkupUiHandler::select(const std::string& name)
{
    const auto it = m_elements.find(name);
    if (it == m_elements.end())
        return;
    // Selecting the selected name again skips deselect. That also matters when the caller passes
    // m_selectedName itself, as name is then a reference to the string deselect would clear.
    if (m_selectedName != name)
        deselect();
    m_selectedName = name;
    it->second.lineWidth = highlightWidth();
    it->second.shapeTypeFlag = false;
    refreshElement(name);
    // A redraw of another shape type makes a new shape: it stays the selected one.
    if (m_sceneGraphics && m_sceneGraphics->hasElement(it->second.elementName))
        m_sceneGraphics->setShapeSelected(m_sceneGraphics->getShapeIndex(it->second.elementName), true);
}

void MarkupUiHandler::deselect()
{
    const auto it = m_elements.find(m_selectedName);
    if (it == m_elements.end())
        return;
    // The name is copied because the member is cleared before refreshElement needs it.
    const std::string name = m_selectedName;
    m_selectedName.clear();
    it->second.lineWidth = normalWidth();
    it->second.shapeTypeFlag = true;
    refreshElement(name);
    if (m_sceneGraphics)
        m_sceneGraphics->setShapeSelected(m_sceneGraphics->getShapeIndex(it->second.elementName), false);
}

void MarkupUiHandler::updateHover(float x, float y)
{
    // While the tool drags, the highlight is left as it is.
    if (tool() && tool()->isDragging())
        return;
    clearHover();
    const std::string name = pick(x, y);
    // pick returns a key of m_elements or an empty string, so at() is reached only with a known
    // name. The selected line and lines with a creationAction are not highlighted on hover.
    if (!name.empty() && name != m_selectedName && !m_elements.at(name).creationAction)
        setHovered(name);
}

void MarkupUiHandler::offerLines(bool offered)
{
    // Brackets a pick by the scene graphics: true widens and flags the visible lines, false sets
    // them back. The second call also thins the selected line, so the caller has to highlight it
    // again afterwards.
    for (auto& entry : m_elements) {
        if (!visibleInView(entry.first, entry.second))
            continue;
        entry.second.shapeTypeFlag = offered;
        entry.second.lineWidth = offered ? highlightWidth() : normalWidth();
        refreshElement(entry.first);
    }
}

bool MarkupUiHandler::fillHelperGizmoInfo(const Property* source, const Property& property, HelperGizmoInfo& record)
{
    const bool filled = HelperGizmoUiHandler::fillHelperGizmoInfo(source, property, record);
    record.shapeTypeFlag = false;
    if (source) {
        const auto handlers = source->getBindingHandlers(&property);
        // There is no break, so each helper handler overwrites the previous one and the first in
        // the list decides the keys.
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
            const auto helper = std::dynamic_pointer_cast<HelperGizmoBindingHandlerBase>(*it);
            if (!helper)
                continue;
            const Dom id = helper->getElementIdDom(*source);
            // The key joins both parts: "12" and "3" give "123". elementName is the same text as a
            // wide string.
            record.elementKey = id["BaseId"].asString() + id["SubId"].asString();
            record.elementName = QString::fromStdString(record.elementKey).toStdWString();
            record.actionKey = helper->getGizmoName();
        }
    }
    const auto selected = m_elements.find(m_selectedName);
    // A rebuilt record would lose the highlight, so a record with the selected line's element key
    // gets it again.
    if (selected != m_elements.end() && selected->second.elementKey == record.elementKey) {
        record.lineWidth = highlightWidth();
        record.shapeTypeFlag = false;
    }
    return filled;
}

void MarkupUiHandler::createUi(const Property* source, const std::shared_ptr<Property>& property)
{
    HelperGizmoUiHandler::createUi(source, property);
    if (!source || !property)
        return;
    // Only the gizmo name is needed from this record; it is thrown away afterwards.
    HelperGizmoInfo scratch;
    if (!fillHelperGizmoInfo(source, *property, scratch))
        return;
    const std::string& key = scratch.actionKey;
    // Lines with the same gizmo name share their action properties, so these are looked up again
    // only if one of the three maps lacks the name.
    if (m_mouseLocationProperties.count(key) && m_mouseButtonUpProperties.count(key)
        && m_escapeKeyDownProperties.count(key))
        return;
    const auto handlers = source->getBindingHandlers(property.get());
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        const auto action = std::dynamic_pointer_cast<FeaturePropertyActionBindingHandlerBaseAbstract>(*it);
        if (!action)
            continue;
        // An entry may hold a null property, which is why the mouse and key methods test the
        // pointer as well as the lookup.
        m_mouseLocationProperties[key] = action->getActionProperty("_mouseLocation");
        m_mouseButtonUpProperties[key] = action->getActionProperty("_mouseButtonUp");
        m_escapeKeyDownProperties[key] = action->getActionProperty("_escapeKeyDown");
    }
}

void MarkupUiHandler::initMessageProperties(const std::vector<std::shared_ptr<Property>>& messages)
{
    for (const auto& message : messages) {
        if (!message)
            continue;
        const std::string& name = message->getName();
        // The first message of each name is kept. Later calls with the same names change nothing,
        // so the callback is bound just once.
        if (name == Msg_GripSelectionChanged && !m_gripSelectionChanged) {
            m_gripSelectionChanged = message;
            message->bindChanged(this, [this](const Property*, const Dom& value) {
                if (m_selectedName.empty())
                    return;
                // A grip chosen elsewhere takes the selection away from the line. deselect comes
                // first, because clearHover leaves a hovered line alone while it is still the
                // selected one.
                if (SelectionInfo::fromDom(value[ContextMenuRecipe::SelectionInfo]).typeString == "grip") {
                    deselect();
                    clearHover();
                }
            });
        } else if (name == Msg_CursorUpdate && !m_cursorUpdate) {
            m_cursorUpdate = message;
        } else if (name == Msg_ContextMenu_RequestMenuRecipe && !m_contextMenuRequest) {
            m_contextMenuRequest = message;
        }
    }
}

bool MarkupUiHandler::onLeftMouseButtonDown(const MouseEvent& event)
{
    if (!m_gripSelectionChanged || !m_sceneGraphics)
        return false;
    // The lines are offered before the scene graphics looks for a hit and withdrawn below, once
    // the hit is known.
    offerLines(true);
    Dom picked;
    bool result = m_sceneGraphics->onLeftMouseButtonDown(event, picked);
    // When the scene graphics finds nothing, the nearest line by distance is used instead, and the
    // scene is given the selected shape and pressed state a direct hit would need for the drag.
    if (!result) {
        const std::string name = pick(event.x, event.y);
        const auto it = m_elements.find(name);
        if (it != m_elements.end()) {
            picked = Dom(it->second.elementKey);
            m_sceneGraphics->setShapeSelected(m_sceneGraphics->getShapeIndex(it->second.elementName), true);
            m_sceneGraphics->setMouseButtonDown(true);
            result = true;
        }
    }
    if (result && !picked.isNull()) {
        SelectionInfo selection = currentSelection();
        // The type "element" keeps the callback in initMessageProperties from deselecting the line
        // in answer to this very message.
        selection.typeString = "element";
        selection.mouseLocLCS = Vec3d(0, 0, 0);
        selection.elemIds = {picked.isString() ? picked.asString() : std::string()};
        // From here the result tells whether the message property took the value, not whether
        // something was hit.
        result = m_gripSelectionChanged->setValue(markupSelectionMessage(selection));
        // The elevation of the clicked point becomes that of the working plane.
        setWorkingPlaneElevation(screen2Local(event.x, event.y, false).z);
    }
    if (result && m_cursorUpdate)
        m_cursorUpdate->setValue(Dom(Msg_ClosedHandCursor));
    offerLines(false);
    const std::string key = picked.isString() ? picked.asString() : std::string();
    std::string match;
    for (const auto& entry : m_elements)
        if (entry.second.elementKey == key) {
            match = entry.first;
            break;
        }
    // Runs after offerLines(false), which reset the widths. A hit line becomes the selection;
    // otherwise the earlier selected line is highlighted again.
    if (!match.empty()) {
        select(match);
    } else if (m_elements.count(m_selectedName)) {
        m_elements.at(m_selectedName).shapeTypeFlag = false;
        select(m_selectedName);
    }
    return result;
}

bool MarkupUiHandler::onLeftMouseButtonUp(const MouseEvent& event)
{
    if (!m_sceneGraphics || !m_gripSelectionChanged)
        return false;
    bool result = false;
    if (m_sceneGraphics->onLeftMouseButtonUp(event)) {
        const auto selected = m_elements.find(m_selectedName);
        const std::string key = selected == m_elements.end() ? std::string() : selected->second.actionKey;
        if (key.empty())
            return false;
        // The release goes to the property of the selected line's gizmo, with the modifier keys as
        // its value. It counts as handled only if that property exists.
        const auto up = m_mouseButtonUpProperties.find(key);
        if (up != m_mouseButtonUpProperties.end() && up->second) {
            up->second->setValue(Dom(event.modifiers));
            result = true;
        }
        const SelectionInfo selection =
            SelectionInfo::fromDom(m_gripSelectionChanged->getValue()[ContextMenuRecipe::SelectionInfo]);
        logOperationWaypoint(selection.className, key, selection.typeString, viewAngle(), result);
    }
    if (m_cursorUpdate)
        m_cursorUpdate->setValue(Dom(Msg_RestoreCursor));
    return result;
}

bool MarkupUiHandler::onMousePosition(const MouseEvent& event)
{
    if (!m_sceneGraphics || !m_gripSelectionChanged)
        return false;
    // Hover follows every move, while the code below sends a location only if the scene graphics
    // accepts the move and a line with an action is selected.
    updateHover(event.x, event.y);
    if (!m_sceneGraphics->onMousePosition(event))
        return false;
    const auto selected = m_elements.find(m_selectedName);
    if (selected == m_elements.end() || selected->second.actionKey.empty())
        return false;
    const auto location = m_mouseLocationProperties.find(selected->second.actionKey);
    if (location == m_mouseLocationProperties.end() || !location->second)
        return false;
    const Vec3d p = screen2Local(event.x, event.y, true);
    Dom ids = Dom::Array();
    for (const std::string& id : currentSelection().elemIds)
        ids.append(id);
    Dom point = Dom::Array();
    point.append(p.x);
    point.append(p.y);
    point.append(p.z);
    // The core receives the selected element ids, the point as an array of x, y and z, and the
    // modifier keys in a single value, so they belong to the same move.
    Dom message = Dom::Object();
    message["_gripInfo"] = ids;
    message["_mouseLocation"] = point;
    message["_keypressed"] = event.modifiers;
    location->second->setValue(message);
    return true;
}

bool MarkupUiHandler::onRightMouseButtonDown(const MouseEvent& event)
{
    if (!m_gripSelectionChanged || !m_contextMenuRequest || !m_sceneGraphics)
        return false;
    // Starts from the present selection, so a hit that names no element still opens the menu for
    // what was selected before.
    SelectionInfo selection = currentSelection();
    offerLines(true);
    Dom picked;
    bool result = m_sceneGraphics->onRightMouseButtonDown(event, picked);
    if (result && !picked.isNull()) {
        // Unlike a left click, which sends a zero point, the menu request carries the clicked
        // position.
        selection.mouseLocLCS = screen2Local(event.x, event.y, false);
        selection.typeString = "element";
        selection.elemIds = {picked.isString() ? picked.asString() : std::string()};
    }
    const std::string key = picked.isString() ? picked.asString() : std::string();
    // Takes the place of offerLines(false): it clears the flag on visible lines and gives each
    // line its width again. The line under the cursor is only hovered, so a right click does not
    // move m_selectedName to it.
    for (auto& entry : m_elements) {
        if (visibleInView(entry.first, entry.second))
            entry.second.shapeTypeFlag = false;
        if (!key.empty() && entry.second.elementKey == key) {
            setHovered(entry.first);
        } else if (entry.first == m_selectedName) {
            select(entry.first);
        } else {
            entry.second.lineWidth = normalWidth();
            refreshElement(entry.first);
        }
    }
    // The request is sent last, when the lines already look as they should beside the menu.
    if (result)
        result = m_contextMenuRequest->setValue(markupSelectionMessage(selection));
    return result;
}

bool MarkupUiHandler::onKeyDown(const int& key)
{
    if (!m_sceneGraphics)
        return false;
    const bool result = m_sceneGraphics->onKeyDown(key);
    if (key == Qt::Key_Escape && result) {
        const auto selected = m_elements.find(m_selectedName);
        if (selected == m_elements.end() || selected->second.actionKey.empty())
            return false;
        const auto escape = m_escapeKeyDownProperties.find(selected->second.actionKey);
        // The property works as a counter: 2 becomes 3, and a value that is not a number counts as
        // 0 and becomes 1. Each Escape thus gives a new value, where a constant would look
        // unchanged the second time.
        if (escape != m_escapeKeyDownProperties.end() && escape->second)
            escape->second->setValue(Dom(escape->second->getValue().asInt(0) + 1));
        m_selectedName.clear();
    }
    return result;
}

bool MarkupUiHandler::onGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& change)
{
    const float scale = change.screenScale;
    // NaN compares unequal to everything, itself included, so without these tests an unknown scale
    // would redraw the lines at each update.
    if (!std::isnan(scale) && !std::isnan(m_screenScale) && scale != m_screenScale) {
        m_screenScale = scale;
        for (auto& entry : m_elements) {
            entry.second.lineWidth = entry.first == m_selectedName ? highlightWidth() : normalWidth();
            refreshElement(entry.first);
        }
        // The loop gave the hovered line normal width, so its name is dropped to match; the next
        // mouse move picks it anew.
        m_hoveredName.clear();
    }
    return FeaturePropertyUiHandlerBase::onGizmoUpdate(x, y, time, change);
}

} // namespace DesignGeometry
} // namespace kvon
