#pragma once

// A sample street for the drainage analyses: a component road of the shipped
// "Component/Two Lane Urban" assembly drawn as the road tool draws one, with
// a profile of 2 % grades over a crest and then a sag, and inlets on its curb
// lines (on grade below the crest and at the sag), their rims at the gutter.

#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class Database;
class IDesignGeometryDef;
class ProfileGeomManip;

// A street drawn into an open model: where its curb lines run (where water
// gathers), and the GUID of its design geometry, the parent of what is laid
// for it.
class SampleStreetDrawing {
public:
    ~SampleStreetDrawing();
    // The curb line's point (side 0 left, 1 right) at that share of the
    // street's length, with the centre line's heading (radians).
    bool sidePoint(double share, int side, Vec3d& point, double& heading) const;
    // How steeply the gutter on that side rises from its curb line towards
    // the road.
    double gutterSlope(int side) const { return m_gutterSlopes[side == 0 ? 0 : 1]; }
    double startStation = 0.0, length = 0.0;
    std::wstring guid;

private:
    friend std::unique_ptr<SampleStreetDrawing>
    DrawSampleStreet(Database&, const std::wstring&, const std::vector<Vec2d>&,
                     const std::function<std::vector<Vec3d>(double)>&, const QString&, QString*);
    SampleStreetDrawing() = default;
    std::shared_ptr<IDesignGeometryDef> m_geometry;
    std::unique_ptr<ProfileGeomManip> m_profile;
    std::pair<double, double> m_sides[2];
    double m_gutterSlopes[2] = {0.0, 0.0};
};

// Draws a component street of the shipped assembly through `points` as the
// road tool draws one, its profile the PVIs (station from its start,
// elevation, curve length) that `profilePVIs` gives for its length. Null,
// with `error`, on failure.
std::unique_ptr<SampleStreetDrawing> DrawSampleStreet(Database& db, const std::wstring& name,
                                                      const std::vector<Vec2d>& points,
                                                      const std::function<std::vector<Vec3d>(double)>& profilePVIs,
                                                      const QString& styles, QString* error);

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

// The best place of a straight street of `length` on the generated ground of
// a features sample, over middles on a grid `margin` in from its edges and
// eight headings: the least spread of the ground against `heights` (the
// street's profile at equal steps from its start to its end) among the
// places `accept` takes (start, direction, mean difference; null takes all).
struct SampleStreetFit {
    bool found = false;
    Vec2d start, direction;
    double mean = 0.0; // of the ground above the profile
};
SampleStreetFit FitSampleStreet(const SampleModelOptions& options, double length, double margin,
                                const std::vector<double>& heights,
                                const std::function<bool(const Vec2d&, const Vec2d&, double)>& accept);

// A straight street of 300 m where the generated ground of a features sample
// follows its profile best (least squares over candidate places and headings).
SampleDrainageStreet FitSampleDrainageStreet(const SampleModelOptions& options);

} // namespace kvon
