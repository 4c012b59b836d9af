#pragma once

// The cross-section view model of a component road: the sections of the
// assembly its style names, built by the cross-section engine over the
// model's styles, along the road's length.

#include <memory>

namespace kvon {

class StyleManager;

namespace ModelCore {
class IRoadModel;
}

namespace RoadViewModels {
class CrossSectionViewModel;
}

// Null when the road is no component road or its style names no assembly.
// The model keeps using `styles`: it goes with the model session.
std::shared_ptr<RoadViewModels::CrossSectionViewModel> makeCrossSectionViewModel(const ModelCore::IRoadModel& road,
                                                                                const StyleManager& styles);

} // namespace kvon
