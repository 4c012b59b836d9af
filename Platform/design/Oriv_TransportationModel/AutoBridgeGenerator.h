#pragma once

// Finds where a road needs bridges: the stretches of its centreline that run
// at least the settings' minimum clearance above the surveyed ground.
//
// The settings (AutoBridgeSettings):
//   enabled           nothing is found unless it is set;
//   minimumClearance  road elevation above the ground from which the road
//                     needs a bridge;
//   minimumLength     shorter stretches are left on fill;
//   maximumSpan       lower stretches shorter than one span between two high
//                     ones are bridged over, not split;
//   maximumLength     longer stretches are split into the fewest equal
//                     bridges of at most this length (0: no split).

#include <Oriv_DesignStandards/BridgeSettings.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class Database;
class LocalCSTransforms;
class StyleManager;

class AutoBridgeGenerator {
public:
    // `centreline`: the road's 3-D centreline from station 0, in model
    // coordinates (stations are lengths along it in plan). The database must
    // outlive the generator; its surveyed ground is the ground. The road's
    // transforms and the style manager are kept for the caller; roads here
    // lie in model coordinates and the ranges need no style.
    AutoBridgeGenerator(GeometryBuffer centreline, Database* db, std::shared_ptr<const LocalCSTransforms> transforms,
                        StyleManager* styles, const AutoBridgeSettings& settings);

    // Each found stretch as (start station, length), in station order; false
    // when none was found (or the settings are not enabled, the road has no
    // two points or the model no ground there).
    bool ProcessPossiblePathAreasIntersections(std::vector<std::pair<double, double>>& ranges) const;

private:
    GeometryBuffer m_centreline;
    Database* m_db;
    std::shared_ptr<const LocalCSTransforms> m_transforms;
    StyleManager* m_styles;
    AutoBridgeSettings m_settings;
};

} // namespace kvon
