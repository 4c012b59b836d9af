#include "DesignGeometryContextMenuHandlerUi.h"

#include "ProfileViewSession.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/Graphs/GraphFactory.h>
#include <Framework/Graphs/GraphPanel.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <QTimer>

#include <list>
#include <utility>

namespace kvon {

using DesignGeom::HAlignment;
using DesignGeom::HCurve;
using DesignGeom::HCurveType;

namespace {

// The geometry whose profile the graph showed when its menu went: the next
// edit gizmo of that geometry shows it again.
std::wstring& dgcmFollowedGeometry()
{
    static std::wstring guid;
    return guid;
}

// The menus that live: a stored or undone edit makes a new edit gizmo while
// the old one may live on, and the graph goes over to the new one's menu.
std::list<DesignGeometryContextMenuHandlerUi*>& dgcmLiveMenus()
{
    static std::list<DesignGeometryContextMenuHandlerUi*> menus;
    return menus;
}

bool dgcmProfileGraphShown()
{
    using namespace GraphFramework;
    const std::shared_ptr<GraphPanel> panel = GraphFactory::Instance().findGraph(GraphType::ProfileView);
    return panel && panel->getVisible();
}

} // namespace

DesignGeometryContextMenuHandlerUi::DesignGeometryContextMenuHandlerUi(std::shared_ptr<IDesignGeometryDef> designGeometry,
                                                                       NavToolBase* tool)
    : m_designGeometry(std::move(designGeometry))
    , m_tool(tool)
{
    dgcmLiveMenus().push_back(this);
}

DesignGeometryContextMenuHandlerUi::~DesignGeometryContextMenuHandlerUi()
{
    dgcmLiveMenus().remove(this);
    if (m_profileView && m_designGeometry && dgcmProfileGraphShown())
        dgcmFollowedGeometry() = m_designGeometry->getGuid();
}

void DesignGeometryContextMenuHandlerUi::followProfileView()
{
    if (!m_designGeometry)
        return;
    const std::wstring guid = m_designGeometry->getGuid();
    bool followed = dgcmFollowedGeometry() == guid;
    for (const DesignGeometryContextMenuHandlerUi* menu : dgcmLiveMenus())
        followed = followed
                   || (menu != this && menu->m_profileView && menu->m_designGeometry
                       && menu->m_designGeometry->getGuid() == guid);
    if (!followed)
        return;
    // Once the gizmo that made this menu is built.
    const std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, [this, alive] {
        if (alive.expired() || !m_designGeometry || !dgcmProfileGraphShown())
            return;
        const std::wstring guid = m_designGeometry->getGuid();
        for (DesignGeometryContextMenuHandlerUi* menu : dgcmLiveMenus())
            if (menu != this && menu->m_designGeometry && menu->m_designGeometry->getGuid() == guid)
                menu->m_profileView.reset();
        dgcmFollowedGeometry().clear();
        openProfileView();
    });
}

void DesignGeometryContextMenuHandlerUi::openProfileView()
{
    m_profileView.reset();
    if (m_designGeometry && m_designGeometry->getConstraintManager())
        m_profileView = std::make_unique<ProfileViewSession>(
            m_tool, m_designGeometry->getConstraintManager(), ProfileViewSession::groundAlong(*m_designGeometry),
            [this] { endAction(Dom::Object()); });
}

void DesignGeometryContextMenuHandlerUi::prepareMenus(const Dom& selection)
{
    clearEntries();
    const std::string pick = SelectionInfo::fromDom(selection).typeString;
    if (pick == "grip")
        getGripMenus(selection);
    else if (pick == "element")
        getElementMenus(selection);
    else if (pick == "asset")
        getAssetMenus(selection);
}

unsigned DesignGeometryContextMenuHandlerUi::getAssetMenus(const Dom&)
{
    if (!FeatureToggles::isEnabled<FeatureToggles::CDG>(6))
        return 0;
    addItemAndSeparator("Show Graph", "Profile View Graph", true,
                        [this](const Dom& click) { onShowProfileGraph(click); });
    return 1;
}

unsigned DesignGeometryContextMenuHandlerUi::getElementMenus(const Dom&) { return 0; }

bool DesignGeometryContextMenuHandlerUi::onShowProfileGraph(const Dom&)
{
    using namespace GraphFramework;
    const std::shared_ptr<GraphPanel> panel = GraphFactory::Instance().getGraph(GraphType::ProfileView);
    if (!panel)
        return true;
    // The graph shows the geometry as it is now: a new view replaces the last.
    dgcmFollowedGeometry().clear();
    openProfileView();
    panel->show();
    return true;
}

unsigned DesignGeometryContextMenuHandlerUi::getGripMenus(const Dom& selection)
{
    if (!m_designGeometry)
        return 0;
    const SelectionInfo info = SelectionInfo::fromDom(selection);
    if (info.gripTypeString == "MidPointGrip")
        return 0;
    bool enabled = true;
    if (info.gripTypeString == "GeometryPointGrip") {
        const HAlignment& h = m_designGeometry->getConstraintManager()->horizontal();
        for (const std::string& id : info.elemIds) {
            const HCurve* curve = h.getCurve(id);
            if (curve && curve->getHCurveType() == HCurveType::Arc) {
                enabled = false;
                break;
            }
        }
    }
    addItemAndSeparator("RemovePoint", "Remove Point", enabled,
                        [this](const Dom& click) { onRemovePoint(click); });
    return 1;
}

bool DesignGeometryContextMenuHandlerUi::onRemovePoint(const Dom& click)
{
    const std::vector<std::string> ids = SelectionInfo::fromDom(click["_selectionInfo"]).elemIds;
    if (ids.size() != 2 || !m_designGeometry)
        return false;
    HAlignment& alignment = m_designGeometry->getConstraintManager()->horizontal();
    DesignGeom::CurveChangeInfo changes;
    HAlignment result = alignment;
    if (!removePoint(alignment, ids[0], ids[1], result, changes, false)) {
        UserNotificationDispatcher::Instance().showNotification(
            UserNotification(4, "kvon::FPS", "You cannot remove a point here."));
        return false;
    }
    alignment = result;
    endAction(Dom::Object());
    return true;
}

bool DesignGeometryContextMenuHandlerUi::removePoint(const HAlignment& alignment, const std::string& a,
                                                      const std::string& b, HAlignment& result,
                                                      DesignGeom::CurveChangeInfo& changes, bool curveAware) const
{
    const HCurve* first = alignment.getCurve(a);
    const HCurve* second = alignment.getCurve(b);
    changes.clear();
    if ((!first && !second) || (first && first->getHCurveType() != HCurveType::Line)
        || (second && second->getHCurveType() != HCurveType::Line))
        return false;
    if (curveAware)
        return removePointBetweenCurves(alignment, first, second, result, changes);
    if (!first || !second)
        return false;
    // Two tangents that do not touch (a curve between them, or elements
    // apart) are not one point's: joining them would drop what lies between.
    constexpr double touching = 1e-6;
    if ((first->getEndPoint() - second->getStartPoint()).length() > touching)
        return false;
    result = alignment;
    if (result.deletePI(first->getEndPoint(), touching) != DesignGeom::StatusCode::Ok)
        return false;
    changes = result.lastChanges();
    return true;
}

bool DesignGeometryContextMenuHandlerUi::removePointBetweenCurves(const HAlignment& alignment, const HCurve* first,
                                                                   const HCurve* second, HAlignment& result,
                                                                   DesignGeom::CurveChangeInfo& changes) const
{
    // A tangent is the line leaving its vertex; -1 when it is no vertex's.
    const auto tangentOf = [&alignment](const HCurve* line) {
        if (!line)
            return -1;
        for (std::size_t i = 0; i + 1 < alignment.vertexCount(); ++i)
            if (alignment.vertex(i).lineGuid == line->getGuid())
                return static_cast<int>(i);
        return -1;
    };
    const int from = tangentOf(first);
    const int to = tangentOf(second);
    const int last = static_cast<int>(alignment.vertexCount()) - 1;
    int removed = -1;
    if (first && second && from >= 0 && to == from + 1)
        removed = to; // the PI between the two, its curve with it
    else if (!first && to == 0)
        removed = 0; // the first tangent: its end PI starts the alignment
    else if (!second && from >= 0 && from == last - 1)
        removed = last;
    if (removed < 0)
        return false;
    result = alignment;
    if (result.deletePI(static_cast<std::size_t>(removed)) != DesignGeom::StatusCode::Ok)
        return false;
    changes = result.lastChanges();
    return true;
}

void DesignGeometryContextMenuHandlerUi::addItemAndSeparator(const char* actionId, const char* text, bool enabled,
                                                             Action action)
{
    addMenu(actionId, text, [action = std::move(action)](const Dom& click) {
        action(click);
        return true;
    }, std::string(), enabled);
    addSeparator();
}

void DesignGeometryContextMenuHandlerUi::addMenu(const std::string& id, const std::string& text, Command command,
                                                 const std::string& icon, bool enabled, bool checkable, bool checked,
                                                 const std::string& toolTip)
{
    Dom item = Dom::Object();
    item[ContextMenuRecipe::ActionId] = id;
    item[ContextMenuRecipe::DisplayText] = text;
    item[ContextMenuRecipe::IconName] = icon;
    item[ContextMenuRecipe::Enabled] = enabled;
    item[ContextMenuRecipe::Checkable] = checkable;
    item[ContextMenuRecipe::IsChecked] = checked;
    item[ContextMenuRecipe::AnalyticsType] = 1;
    if (!toolTip.empty())
        item[ContextMenuRecipe::ToolTip] = toolTip;
    Action action;
    if (command)
        action = [command = std::move(command)](const Dom& click) { command(click); };
    addEntry(item, std::move(action));
}

void DesignGeometryContextMenuHandlerUi::addSubMenu(const std::string& id, const std::string& text,
                                                    std::shared_ptr<DesignGeometryContextMenuHandlerUi> subMenu,
                                                    bool enabled)
{
    Dom item = Dom::Object();
    item[ContextMenuRecipe::ActionId] = id;
    item[ContextMenuRecipe::DisplayText] = text;
    item[ContextMenuRecipe::Enabled] = enabled;
    item[ContextMenuRecipe::AnalyticsType] = 1;
    // What a sub-menu's command ends reaches the framework through this menu.
    if (subMenu)
        if (const auto own = subMenu->getProperty(DesignGeometry::Msg_EndAction))
            own->bindOneWay(getProperty(DesignGeometry::Msg_EndAction), false);
    addSubMenuEntry(item, std::move(subMenu));
}

void DesignGeometryContextMenuHandlerUi::addSeparator()
{
    Dom separator = Dom::Object();
    separator[ContextMenuRecipe::DisplayText] = std::string("---");
    addEntry(separator);
}

void DesignGeometryContextMenuHandlerUi::endAction(const Dom& value)
{
    // The property tells only of changes: a second edit ending with the same
    // record (the first one refused by the store) must still be heard.
    static std::uint64_t ended = 0;
    Dom numbered = value;
    if (numbered.isObject())
        numbered["_endAction"] = ++ended;
    setPropertyValue(DesignGeometry::Msg_EndAction, numbered);
}

} // namespace kvon
