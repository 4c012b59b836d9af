#include "InletData.h"

#include <cmath>

namespace kvon {

namespace {
bool positive(double value)
{
    return std::isfinite(value) && value > 0.0;
}
} // namespace

bool InletData::isValid() const
{
    switch (inletType) {
    case Grate: return positive(grateLength) && positive(grateWidth);
    case Combination:
        return positive(grateLength) && positive(grateWidth) && positive(curbOpeningHeight)
               && positive(curbOpeningLength);
    case CurbOpening: return positive(curbOpeningHeight) && positive(curbOpeningLength);
    default: return false;
    }
}

} // namespace kvon
