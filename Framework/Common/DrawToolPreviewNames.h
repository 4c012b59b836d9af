#pragma once

// Names of the design-geometry draw tool's preview elements; the draw tool's
// view model shows its previews under these names.

#include <string>

namespace kvon {
namespace DrawToolPreview {

static const std::wstring ThreePtCurveFirstPoint = L"3PtCurve_FirstPoint";
static const std::wstring ThreePtCurveSecondPoint = L"3PtCurve_SecondPoint";
static const std::wstring ThreePtCurveCenterPoint = L"3PtCurve_CenterPoint";
static const std::wstring DashedLine = L"dashed_line";
static const std::wstring DirectionArrow = L"direction_arrow";

} // namespace DrawToolPreview
} // namespace kvon
