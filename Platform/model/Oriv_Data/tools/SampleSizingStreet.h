#pragma once

// A sample street whose storm drain is too small: a straight component road
// of the drainage sample street's assembly falling 0.3 % from a crest near
// its start to a sag near its end, with a chain inlet -> inlet -> inlet ->
// manhole -> outfall along its right curb, joined by 0.3 m pipes that
// cannot carry what the road sheds onto them, so sizing the network has to
// enlarge them.

#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QString>

#include <string>
#include <vector>

namespace kvon {

struct SampleSizingStreet {
    std::wstring name;
    Vec2d start, end;            // model coordinates; the street falls from start to end
    double startElevation = 0.0; // of its profile at the crest near its start
};

// The street's length and grade.
constexpr double SampleSizingStreetLength = 500.0;
constexpr double SampleSizingStreetGrade = 0.003;

// Where the generated ground of a features sample follows the street's
// grade best, with the ground falling away to the right of its outfall,
// none of the `keepOff` plan boxes (other roads, streams, areas) near the
// street and none of the `standing` ones (buildings, trees) on its outfall
// pipe, where a look from above sees it.
SampleSizingStreet FitSampleSizingStreet(const SampleModelOptions& options, const std::vector<BBox2d>& keepOff,
                                         const std::vector<BBox2d>& standing);

// Draws the street and its drainage chain into the model <folder>/<name>.sqlite,
// which has the standard classes; `styles` is the library's styles folder.
bool AddSampleSizingStreet(const QString& folder, const QString& name, const SampleSizingStreet& street,
                           const SampleModelOptions& options, const QString& styles, QString* error);

} // namespace kvon
