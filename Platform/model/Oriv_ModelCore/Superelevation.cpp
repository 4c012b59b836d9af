#include "Superelevation.h"

namespace kvon::ModelCore::Superelevation {

bool Settings::isValid() const
{
    const auto within = [](double v, double low, double high) { return v >= low - 1e-9 && v <= high + 1e-9; };
    return within(maxRate, 0.02, 0.20) && within(tangentRunoff, 0.0, 1.0) && within(spiralRunoff, 0.0, 1.0);
}

ISuperelevation::~ISuperelevation() = default;

const CurveData* ISuperelevation::curveOfElement(const std::vector<CurveData>& curves,
                                                 const DesignGeom::DesignGeomElementID& element) const
{
    for (const CurveData& curve : curves)
        for (const LocationData& l : curve.locations)
            if (l.location.element == element)
                return &curve;
    return nullptr;
}

} // namespace kvon::ModelCore::Superelevation
