#pragma once

// The cross-section view model of a component road: the sections of the
// assembly its style names, built by the cross-section engine over the
// model's styles, along the road's length.

#include <Oriv_RoadsApp/CrossSectionViewModel.h>

#include <memory>

namespace kvon {

class Database;
class StyleManager;

namespace ModelCore {
class IRoadModel;
class IZoneReader;
}

// Null when the road is no component road or its style names no assembly.
// The model keeps using `styles`: it goes with the model session.
std::shared_ptr<RoadViewModels::CrossSectionViewModel> makeCrossSectionViewModel(const ModelCore::IRoadModel& road,
                                                                                const StyleManager& styles);
// The same; a component road that keeps components in `db` gets their
// sections, narrowed in their tapers (as read now: a new model follows an
// edit); one that keeps none, its style's.
std::shared_ptr<RoadViewModels::CrossSectionViewModel>
makeCrossSectionViewModel(const ModelCore::IRoadModel& road, const StyleManager& styles, const Database* db);

// Places the model's sections on the road (its centreline height and
// direction at each station) and over `ground`, graded to it as the road's
// sides are. The model holds the road weakly: a road gone leaves the
// sections unplaced.
void placeCrossSectionsOnRoad(RoadViewModels::CrossSectionViewModel& model,
                              const std::shared_ptr<const ModelCore::IRoadModel>& road,
                              RoadViewModels::CrossSectionViewModel::GroundSource ground);

// Gives the model's sections the water surfaces of the model's water areas
// their section lines cross, and marks a station inside a roundabout the
// road belongs to or runs into; read from the road's own model at each
// section. Called by placeCrossSectionsOnRoad.
void placeCrossSectionsInModel(RoadViewModels::CrossSectionViewModel& model,
                               const std::shared_ptr<const ModelCore::IRoadModel>& road);

// The grading of one side of a road at a station (side index 0 its right,
// 1 its left), the default grading where the road keeps none.
void gradingOfSide(const ModelCore::IZoneReader& zones, int sideIndex, double station,
                   RoadViewModels::CrossSectionViewModel::Grading& grading);

} // namespace kvon
