#pragma once

// The gradings that tie a design road's two sides to the ground. For each
// grading zone of each side (side 0 left of the direction of travel, side 1
// right) one grading, filed under the road's row with the zone's part id:
// - its footprint: that half of the road, from the centreline at the
//   profile's height out to the edge at the side's cross slope (the normal
//   crown, or the superelevation where the road keeps one); the road's
//   surface is drawn from these footprints;
// - the edge it ties back from and its daylight line: where the zone's cut
//   or fill slope meets the surveyed ground, at most the grading limit out
//   (a fixed-width grading reaches the ground at its limit);
// - the lines its boundaries slide along (the side's edge) and its
//   neighbours along the side.
// The terrain operations then lay the ground onto the road and grade it
// between the edge and the daylight line, so the ground drawn, the
// terrain queries and the cross-sections all see the same earthwork.

#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class Database;
class DesignGeometryDef;
class Grading;

namespace ModelCore {
class IZoneReader;
}

class RoadSideGradings {
public:
    // The longest step between the stations a grading is made at.
    static constexpr double Spacing = 5.0;
    // The normal crown: each half falls this much (rise over run) from the
    // centreline to its edge.
    static constexpr double NormalCrossSlope = TileMeshGenerator::RoadCrossSlope;

    struct Made {
        int64_t part = 0;
        std::shared_ptr<Grading> grading;
    };

    // How far the road reaches to each side of its alignment, metres.
    struct SideWidths {
        SideWidths(double toLeft = 0.0, double toRight = 0.0) : left(toLeft), right(toRight) {}
        double left = 0.0;
        double right = 0.0;
        // Where the width changes along the road (its lane zones): makes
        // `left` and `right` those at a station; empty: the same all along.
        std::function<void(double station, double& left, double& right)> along;
        // The stations where `along` bends: each is a section of its own.
        std::vector<double> bends;
    };

    // The gradings of a road `width` wide along the geometry (model
    // coordinates), its zones read from `zones` (null: one zone a side with
    // the default fixed-width grading), graded against `ground` (false
    // where there is no terrain), its sides sloped by `superelevation`'s
    // curves (none: the normal crown all along). Nothing for a road of no
    // length or no width, or where no terrain reaches any of its edges;
    // stations whose edge has no terrain keep their footprint and grade
    // nothing. Within `openings` (sorted station ranges, the road's bridges)
    // there is neither footprint nor grading: a zone across one is graded
    // in pieces on either side.
    static std::vector<Made> Make(const DesignGeometryDef& geometry, const SideWidths& widths,
                                  const ModelCore::IZoneReader* zones,
                                  const std::function<bool(double x, double y, double& z)>& ground,
                                  const std::vector<ModelCore::Superelevation::CurveData>& superelevation = {},
                                  const std::vector<std::pair<double, double>>& openings = {});
    // The same for a road centred on its alignment.
    static std::vector<Made> Make(const DesignGeometryDef& geometry, double width, const ModelCore::IZoneReader* zones,
                                  const std::function<bool(double x, double y, double& z)>& ground,
                                  const std::vector<ModelCore::Superelevation::CurveData>& superelevation = {})
    {
        return Make(geometry, SideWidths(width / 2.0, width / 2.0), zones, ground, superelevation);
    }

    // Files the gradings of the stored road `road` anew: those filed under
    // it before are removed, then those of `geometry` added, as part of the
    // caller's change of the model, as wide as the side width provider or
    // else the row says. False when the model could not be written.
    static bool Update(Database* db, const ClassFeatureID& road, const DesignGeometryDef& geometry,
                       const ModelCore::IZoneReader* zones,
                       const std::vector<ModelCore::Superelevation::CurveData>& superelevation = {});

    // The road's width as it is drawn: its row's Width, else 3.5 m a lane.
    static double RowWidth(const Database& db, const ClassFeatureID& road);

    // How far a road reaches to each side where its drawing knows better
    // than its row (a component road's cross section); false: the row's
    // width, centred. Set once for the process by whoever draws the roads;
    // empty: none.
    using SideWidthProvider =
        std::function<bool(const Database& db, const ClassFeatureID& road, double& left, double& right)>;
    static void SetSideWidthProvider(SideWidthProvider provider);
    // How far the road reaches to each side: the provider's answer, else
    // its row's width, centred.
    static void SideWidthsOf(const Database& db, const ClassFeatureID& road, double& left, double& right);
    // Whether the provider answers for the road (its drawing knows its widths).
    static bool ProvidedSideWidths(const Database& db, const ClassFeatureID& road, double& left, double& right);
    // The same over the road's stations `start` to `end`: the most each side
    // reaches there.
    using SideWidthOverProvider = std::function<bool(const Database& db, const ClassFeatureID& road, double start,
                                                     double end, double& left, double& right)>;
    static void SetSideWidthOverProvider(SideWidthOverProvider provider);
    static bool ProvidedSideWidthsOver(const Database& db, const ClassFeatureID& road, double start, double end,
                                       double& left, double& right);
};

} // namespace kvon
