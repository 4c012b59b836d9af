#pragma once

// A road or railway feature table: the transition lengths at its two ends
// (the stretch over which its cross-section blends into the one of the
// feature it adjoins) and its lane and track counts, each optional. A model
// made before these columns existed lacks them: the readers answer "not
// set" and the writers refuse, so nothing is written where it cannot be
// read back.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>

#include <optional>

namespace kvon {

class TransportationBase : public CityFeature {
public:
    using CityFeature::CityFeature;

    static const std::wstring& _TransitionLengthStart();
    static const std::wstring& _TransitionLengthEnd();
    // All lanes of a road, where its class keeps no count per direction.
    static const std::wstring& _Lanes();
    static const std::wstring& _LanesForward();
    static const std::wstring& _LanesBackward();
    static const std::wstring& _Tracks();
    // The transportation unit a feature belongs to and its place across it.
    static const std::wstring& _TransportationUnitName();
    static const std::wstring& _TransportationUnitIndex();
    // The height offsets at the two ends and the order in which crossing
    // features stack there; a change to them reshapes the junctions.
    static const std::wstring& _ElevationOffsetFrom();
    static const std::wstring& _ElevationOffsetTo();
    static const std::wstring& _StackedOrderFrom();
    static const std::wstring& _StackedOrderTo();

    // The current row's value; empty when null or the class has no column.
    std::optional<double> getTransitionLengthAtStart() const;
    std::optional<double> getTransitionLengthAtEnd() const;
    // On the pending row; false (nothing set) when the class has no column
    // or the length is negative or not finite.
    bool setTransitionLengthAtStart(double length);
    bool setTransitionLengthAtEnd(double length);
    // Whether the class keeps transition lengths at all.
    bool hasTransitionLengths() const;

    // The one other feature of `feature`'s class with an end within
    // `distance` of `point` (model coordinates); none when no or two touch.
    struct Touching {
        ClassFeatureID id;
        bool startTouches = false;
        GeometryBuffer geometry;
    };
    static std::optional<Touching> TouchingAt(const Database* db, const ClassFeatureID& feature, const Vec3d& point,
                                              double distance);

    std::optional<int> getLanes() const;
    std::optional<int> getLanesForward() const;
    std::optional<int> getLanesBackward() const;
    std::optional<int> getTracks() const;

private:
    std::optional<double> readDouble(const std::wstring& column) const;
    std::optional<int> readInt(const std::wstring& column) const;
    bool writeLength(const std::wstring& column, double length);
};

} // namespace kvon
