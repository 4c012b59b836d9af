#pragma once

// Common base of the styles of linear transportation features (streets,
// railways, bridges): how the feature is built and graded.
//
// Not here yet: the bridge and tunnel records, writing the body (to),
// validation and references.

#include <Styles/Style.h>

namespace kvon {

struct TransportationStyle : public Style {
    enum TransportationType : int32_t { Normal = 0, Bridge = 1, Tunnel = 2 };

    static const double DefaultCutSlope;
    static const double DefaultFillSlope;
    static const double DefaultGradingBufferWidth;
    static const bool DefaultUseCrossGrade;
    static const bool DefaultUseSlopeGrading;
    static const double UseAutomaticTransitionLength;

    TransportationType type = Normal;
    std::wstring materialGroup;
    double offset = 0.0;
    bool isMirrored = false;
    double cutSlope = DefaultCutSlope;
    double fillSlope = DefaultFillSlope;
    double bufferWidth = DefaultGradingBufferWidth;
    bool useCrossGrade = DefaultUseCrossGrade;
    bool useSlopeGrading = DefaultUseSlopeGrading;
    double defaultTransitionLength = UseAutomaticTransitionLength;

    // False when the base check fails or the body has no "type".
    bool from(const Dom& body) override;
};

} // namespace kvon
