#pragma once

// Width and height of road and railway styles, for the quantities that
// follow from a road's style: the area a road covers and the volume of a
// tunnel. Read from the styles of a model (its style manager), on the thread
// that owns that manager.

#include <functional>
#include <string>

namespace vrex::api::ComponentModel {
class Toolkit;
}

namespace kvon {

struct RailwayStyle;
struct StreetStyle;
struct Style;
class StyleManager;

namespace RoadWidthStyleUtilities {

// Width across a transportation style, in model units (metres):
// - a street: the widths of the tracks of its left, median and right
//   buckets added up; a symmetric street's right side is its left side
//   mirrored, so its right bucket is not read;
// - a railway: its formation, that is every track's ballast top, the
//   spacing between neighbouring tracks, and on each side the ballast's
//   run, the cess and the railbed's run;
// - any other style, or none: 0.
// A part that is not a positive number counts 0.
double getWidthForTransportationStyle(const Style* style);
// A railway's width as above with `tracks` tracks (its own count, where its
// row keeps one); 0 or less: the style's count.
double getWidthForRailway(const RailwayStyle& style, int tracks);
// The tunnel height of a transportation style built as a tunnel, else 0.
// Above 0 marks the road as a tunnel in the statistics.
double getHeightForTransportationStyle(const Style* style);

// The same for a style id among `styles`; 0 for an unknown id or no styles.
double getWidthForTransportationStyle(const StyleManager* styles, const std::wstring& style);
double getHeightForTransportationStyle(const StyleManager* styles, const std::wstring& style);

// Width and height of a style id among `styles` (which must outlive the
// function), in the form StatComputer::setStyleDimensions takes; false for
// an id that names no transportation style.
std::function<bool(const std::wstring& style, double& width, double& height)>
StyleDimensionsLookup(const StyleManager* styles);

// Whether a street style has a curb on its left and right side: a track
// classified "Curb" with a width in its left or right bucket; a symmetric
// style's right side is its left side mirrored. True when either side has one.
bool isCurbWidthInRoadStyle(const StreetStyle& style, bool& left, bool& right);
// The same for the assembly that a street style names as its component
// style: a curb component on either side of its cross section, built with
// `toolkit`. Both false when the assembly cannot be found or built.
bool isCurbWidthInRoadAssembly(const StreetStyle& style, const StyleManager& styles,
                               const vrex::api::ComponentModel::Toolkit& toolkit, bool& left, bool& right);

} // namespace RoadWidthStyleUtilities

} // namespace kvon
