#include "DesignGeometryContextMenuHandlerUi.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>

namespace kvon {

using DesignGeom::HAlignment;
using DesignGeom::HCurve;
using DesignGeom::HCurveType;

DesignGeometryContextMenuHandlerUi::DesignGeometryContextMenuHandlerUi(std::shared_ptr<IDesignGeometryDef> designGeometry,
                                                                       NavToolBase* tool)
    : m_designGeometry(std::move(designGeometry))
    , m_tool(tool)
{
}

DesignGeometryContextMenuHandlerUi::~DesignGeometryContextMenuHandlerUi() = default;

void DesignGeometryContextMenuHandlerUi::prepareMenus(const Dom& selection)
{
    clearEntries();
    if (SelectionInfo::fromDom(selection).typeString == "grip")
        getGripMenus(selection);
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
    Dom item = Dom::Object();
    item[ContextMenuRecipe::ActionId] = std::string("RemovePoint");
    item[ContextMenuRecipe::DisplayText] = std::string("Remove Point");
    item[ContextMenuRecipe::IconName] = std::string();
    item[ContextMenuRecipe::Enabled] = enabled;
    item[ContextMenuRecipe::Checkable] = false;
    item[ContextMenuRecipe::IsChecked] = false;
    item[ContextMenuRecipe::AnalyticsType] = 1;
    addEntry(item, [this](const Dom& click) { onRemovePoint(click); });
    Dom separator = Dom::Object();
    separator[ContextMenuRecipe::DisplayText] = std::string("---");
    addEntry(separator);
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
    if (curveAware || !first || !second || first->getHCurveType() != HCurveType::Line
        || second->getHCurveType() != HCurveType::Line)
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

void DesignGeometryContextMenuHandlerUi::endAction(const Dom& value)
{
    setPropertyValue("EndAction", value);
}

} // namespace kvon
