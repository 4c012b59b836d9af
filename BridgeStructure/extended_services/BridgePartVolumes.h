#pragma once

// The concrete and steel volumes of a bridge's parts, from the dimension
// columns and definitions the layout generator writes (metres in, cubic
// metres out). Plain solid geometry: slabs and blocks as length x width x
// thickness, girders as their I-section's area (two flanges and the web
// between them) along their length, round columns as cylinders. Deck, piers
// with their caps, footings and abutments are cast in place; concrete
// girders are precast, steel plate girders steel. No reinforcement is
// estimated, and bearings and girder groups carry no volume.

#include <Oriv_Json/Dom.h>

namespace kvon {

namespace ModelCore {
class IBridgeModelComponent;
class StructureVolumes;
} // namespace ModelCore

namespace BridgePartVolumes {

double blockVolume(double length, double width, double thickness);
// A column of `height`: a cylinder of diameter `width` when round, else a
// prism of width x depth.
double columnVolume(double width, double depth, double height, bool round);
// The area of an I-section from its parametric values ("Depth",
// "TopFlangeWidth", "TopFlangeThickness", "BotFlangeWidth",
// "BotFlangeThickness", "WebThickness"); 0 when one is missing or the
// flanges leave no web.
double girderSectionArea(const Dom& values);

// The volumes of one part by its class; false for a part that has none.
bool partVolumes(const ModelCore::IBridgeModelComponent& part, ModelCore::StructureVolumes& volumes);

} // namespace BridgePartVolumes
} // namespace kvon
