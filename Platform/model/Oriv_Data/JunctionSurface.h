#pragma once

// The heights of a junction's surface, so that it meets each of its roads
// where that road is drawn. One road goes through the junction (its "main"
// arms): across its width the surface is that road, its heights along the
// arm falling at its cross slope from the centreline. Along each other arm
// the surface ramps from the main road's edge to that road's own heights,
// which it reaches at the arm's mouth, where the road resumes. An arm
// without heights (a road on the ground) takes the ground's. Read from the
// arms of a junction record ("JunctionData": an intersection's, or a
// roundabout's with its roundel's lift and tilt); a record without heights
// (a junction of roads on the ground, or one written before junctions kept
// them) has none. Any thread.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstddef>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvon {

class Database;

class JunctionSurface {
public:
    struct Arm {
        Vec3d direction;            // plan, unit, away from the centre
        double halfWidth = 3.5;
        double length = 30.0;
        double mouth = 15.0;        // where the arm's road resumes
        double crossSlope = 0.0;    // fall from its centreline to its edges
        bool main = false;          // of the road that goes through
        std::vector<double> heights; // its road's centreline, evenly from 0 to length; empty: the ground's
    };

    // Members of an arm in a junction record.
    static const char* HeightsKey();
    static const char* MainKey();
    static const char* CrossSlopeKey();
    static const char* MouthKey();
    // The roundabout attribute that holds its arms' vertical transition radius.
    static const char* VerticalTransitionRadiusKey();

    // The surface a record describes; none without main arms with heights.
    static std::optional<JunctionSurface> FromRecord(const std::wstring& record);

    JunctionSurface(const Vec3d& centre, std::vector<Arm> arms);

    // The radius of the vertical curves that round an arm's profile where
    // it leaves the road that goes through (the circulatory road of a
    // roundabout) and where its own road resumes; 0: the arm blends
    // smoothly without a set radius.
    void setVerticalTransitionRadius(double radius) { m_verticalRadius = radius > 0.0 ? radius : 0.0; }
    double verticalTransitionRadius() const { return m_verticalRadius; }

    // The rise at `s` (0..length) of a profile that leaves 0 at `startGrade`
    // and reaches `rise` at `length` at `endGrade`: a vertical curve of
    // `radius` (parabolic: the grade changes by 1/radius a metre) at each
    // end and a straight grade between them. Where the two curves would
    // overlap the radius is the largest that fits.
    static double TransitionRise(double s, double length, double rise, double startGrade, double endGrade,
                                 double radius);

    // A plane added over the whole surface: `rise` at `about`, rising by
    // `slope` per metre towards the plan direction `up` (a roundabout's
    // roundel lifted or tilted by its own edits).
    void setTilt(double rise, const Vec3d& about, double slope, const Vec3d& up);

    // Where the ground is drawn at a plan point.
    using Ground = std::function<double(double x, double y)>;
    // Where a road's point at its stored height is drawn: a road lying on
    // the ground is drawn over the ground as drawn.
    using Lie = std::function<double(double x, double y, double z)>;

    // Plan point to height; `ground` gives the ground's where an arm has
    // no heights of its own, `lie` where the other roads' heights are drawn.
    double heightAt(double x, double y, const Ground& ground = {}, const Lie& lie = {}) const;
    // An arm's centreline height at a station.
    double armHeight(const Arm& arm, double station, double x, double y, const Ground& ground,
                     const Lie& lie = {}) const;
    // Heights of an arm's road sampled every few metres (at least two).
    static int SampleCount(double length);

    // The steepest grade (rise per metre, away from the centre) along the
    // centreline of arm `arm` where the surface ramps from the road that
    // goes through to the arm's own road at its mouth, every half metre;
    // 0 for a main arm or one without heights.
    double tieInGrade(std::size_t arm) const;

    // A tie-in of a junction that `road` takes part in: the arm of a road
    // that does not go through, its road, the junction's station along
    // `road` and the tie-in's grade.
    struct TieIn {
        ClassFeatureID junction;
        ClassFeatureID armRoad;
        double station = 0.0;
        double grade = 0.0;
    };
    // Every junction record of the model with an arm on `road`.
    static std::vector<TieIn> TieInsOf(const Database* db, const ClassFeatureID& road);

    const Vec3d& centre() const { return m_centre; }
    const std::vector<Arm>& arms() const { return m_arms; }

private:
    double roadsAt(double x, double y, const Ground& ground, const Lie& lie) const;

    Vec3d m_centre;
    std::vector<Arm> m_arms;
    double m_rise = 0.0;
    Vec3d m_about;
    double m_slope = 0.0;
    Vec3d m_up;
    double m_verticalRadius = 0.0;
};

} // namespace kvon
