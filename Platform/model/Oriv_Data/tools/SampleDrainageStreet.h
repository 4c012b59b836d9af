#pragma once

// A sample street for the drainage analyses: a component road of the shipped
// "Component/Two Lane Urban" assembly drawn as the road tool draws one, with
// a profile of 2 % grades over a crest and then a sag, and inlets on its curb
// lines (on grade below the crest and at the sag), their rims at the gutter.

#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QString>

#include <string>
#include <vector>

namespace kvon {

struct SampleDrainageStreet {
    std::wstring name;
    std::vector<Vec2d> points; // model coordinates, first to last
    double startElevation = 0.0; // of the profile at the first point
    // The inlets' names begin with it ("<prefix> Inlet 1" ...); empty: the name.
    std::wstring inletPrefix;
};

// The profile of a street of that length from that height: PVIs at 0, the
// crest at 0.3 of it, the sag at 0.67, the end; 40 m curves; 2 % grades.
std::vector<Vec3d> SampleDrainageStreetProfile(double length, double startElevation);

// Draws the street and its four inlets into the model <folder>/<name>.sqlite,
// which has the standard classes; `styles` is the styles folder of the
// library ("LocalLibrary/Styles"). One undo step is not made: the sample has none.
bool AddSampleDrainageStreet(const QString& folder, const QString& name, const SampleDrainageStreet& street,
                             const QString& styles, QString* error);

// A straight street of 300 m where the generated ground of a features sample
// follows its profile best (least squares over candidate places and headings).
SampleDrainageStreet FitSampleDrainageStreet(const SampleModelOptions& options);

} // namespace kvon
