#pragma once

// What the program takes from an analysis input, in physical terms. Each cap
// lies far beyond any real girder bridge; an input past one is refused whole
// before any analysis, so a model cannot make the program run without end,
// take memory without bound or compute with infinities.
//
// The work of a girder line grows with its length (influence lines of a
// simple span are stepped over that span) and, when continuous, with its
// span count times its length (they reach over the whole line); girder
// lines on the same spans share them. Each girder's report takes a few
// milliseconds of its own, which the girders' cap bounds. Within all caps a
// run answers in well under 10 s (GirderLineAnalysis/README.md).

#include <cstdint>
#include <string>
#include <vector>

namespace kvon::BridgeAnalysis::Input {
class Configuration;
}

namespace kvon::GirderLine {

namespace Caps {
inline constexpr int64_t InputBytes = int64_t(16) << 20;
inline constexpr double SpanM = 400.0;
inline constexpr int Spans = 100;
inline constexpr int ContinuousSpans = 20;
inline constexpr double LineLengthM = 5000.0;
inline constexpr int GirdersPerSpan = 50; // also the girder lines
// Girders reported in one run (the lines analysed times their spans): each
// has a PDF report of its own.
inline constexpr int ReportedGirders = 600;
inline constexpr double GirderSpacingM = 15.0;
inline constexpr double RoadwayWidthM = 100.0;
inline constexpr double OverhangM = 10.0;
inline constexpr double DeckThicknessM = 2.0;
inline constexpr double WearingThicknessM = 0.5;
inline constexpr double SuperimposedKNPerM2 = 50.0;
inline constexpr double WebDepthM = 15.0;
inline constexpr double FlangeWidthM = 5.0;
inline constexpr double PlateThicknessM = 0.5;
// Outline coordinates are metres or millimetres: either way within 20 m.
inline constexpr double OutlineCoordinate = 20000.0;
inline constexpr int OutlinePoints = 500;
inline constexpr int Voids = 50;
inline constexpr double ConcreteMPa = 200.0;
inline constexpr double SteelMPa = 3000.0; // steel, strand and any other material
inline constexpr double PermissibleFactor = 10.0;
inline constexpr int Records = 1000; // sections, girders, girder groups, materials each
} // namespace Caps

// Strengths are MPa; a value over 1e5 is taken as pascals.
double megapascals(double value);

// The input's values past a cap, one sentence each; empty when it is within
// all of them.
std::vector<std::string> capProblems(BridgeAnalysis::Input::Configuration& configuration);

} // namespace kvon::GirderLine
