#pragma once

// Applies edits to roundabout models as intersections are edited: the
// change runs inside the active document model's progress-guarded update,
// the roundabout's updater stores it, the changed area is regenerated and
// one undo step "Update roundabout." is recorded. Also the conversion of a
// junction between intersection and roundabout for the edit context menu,
// and the heights the roundabout's outline drawing takes from its roundel.
//
// Main thread only.

#include <functional>
#include <memory>

namespace kvon {

class EditGizmoBase;

namespace ModelCore {
class IRoundaboutArmManip;
class IRoundaboutModel;
class IRoundaboutRoundelManip;
struct RoundaboutArmGeometries;
struct RoundaboutRoundelGeometries;
} // namespace ModelCore

class RoundaboutModelUtil {
public:
    RoundaboutModelUtil() = delete;
    RoundaboutModelUtil& operator=(const RoundaboutModelUtil&) { return *this; }
    RoundaboutModelUtil& operator=(RoundaboutModelUtil&&) { return *this; }

    static bool UpdateArm(ModelCore::IRoundaboutModel& model,
                          const std::function<bool(ModelCore::IRoundaboutArmManip*)>& change);
    static bool UpdateRoundel(ModelCore::IRoundaboutModel& model,
                              const std::function<bool(ModelCore::IRoundaboutRoundelManip*)>& change);
    // The junction of an intersection or roundabout edit gizmo becomes the other kind.
    static void JunctionTypeConversion(EditGizmoBase* gizmo);
    // Mean height of the apron outline (the island's without one); 0 without either.
    static double CalcRoundelAverageElevation(const ModelCore::RoundaboutRoundelGeometries& geometries);
    static void AdjustArmGeometriesElevation(std::shared_ptr<ModelCore::RoundaboutArmGeometries>& geometries,
                                             double roundelElevation);
    // The roundabout of the current edit tool's edit gizmo, or null.
    static std::shared_ptr<ModelCore::IRoundaboutModel> GetSelectedRoundabout();

private:
    static bool UpdateRoundabout(ModelCore::IRoundaboutModel& model,
                                 const std::function<bool(ModelCore::IRoundaboutModel&)>& change);
};

} // namespace kvon
