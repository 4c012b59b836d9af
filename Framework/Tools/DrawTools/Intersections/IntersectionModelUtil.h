#pragma once

// Applies edits to intersection models in one way: the change runs inside
// the active document model's progress-guarded update, the intersection
// stores it in its rows, the changed area is regenerated and one undo step
// with the caller's text is recorded. Also the rebuild and reset entries of
// the edit context menu, chosen from the current selection context.
//
// Main thread only.

#include <Oriv_ModelCore/JunctionArmID.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

namespace ModelCore {
class IIntersectionArmManip;
class IIntersectionModel;
class IIntersectionRegionManip;
} // namespace ModelCore

class IntersectionModelUtil {
public:
    IntersectionModelUtil() = delete;

    static bool UpdateIntersection(ModelCore::IIntersectionModel& model, const QString& undoText,
                                   const std::function<bool(ModelCore::IIntersectionModel&)>& change);
    static bool UpdateRegion(ModelCore::IIntersectionModel& model, int regionIndex, const QString& undoText,
                             const std::function<bool(ModelCore::IIntersectionRegionManip*)>& change);
    static bool UpdateArm(ModelCore::IIntersectionModel& model, const ModelCore::JunctionArmID& arm,
                          const QString& undoText, const std::function<bool(ModelCore::IIntersectionArmManip*)>& change);
    // The region's turning zone, or the whole intersection for an index
    // outside the regions.
    static bool ResetRegion(ModelCore::IIntersectionModel& model, int regionIndex, bool flag);

    // 0 no intersection context, 1 whole intersection, 2 region, 3 widening
    // or centre-turn lane, 4 lane group.
    static int GetRebuildContextMenuType();
    static void RebuildFromContextMenu();
    static void LogTarskInfo(const std::wstring& operation, bool success);
    // The intersection of the current edit tool's edit gizmo, or null.
    static std::shared_ptr<ModelCore::IIntersectionModel> GetSelectedIntersection();
};

} // namespace kvon
