#include "DesignGeomTypes.h"

namespace kvon::DesignGeom {

const char* statusMessage(StatusCode status)
{
    switch (status) {
    case StatusCode::Ok:
        return "OK";
    case StatusCode::InvalidIndex:
        return "No such point or element";
    case StatusCode::InvalidValue:
        return "Invalid value";
    case StatusCode::CurvesOverlap:
        return "Curves overlap";
    case StatusCode::RadiusTooLarge:
        return "Radius too large";
    case StatusCode::UnableToFit:
        return "Unable to fit";
    case StatusCode::TooFewSamples:
        return "Too few samples";
    case StatusCode::NotFound:
        return "Not found";
    case StatusCode::NotOnAlignment:
        return "Not on the alignment";
    }
    return "Unknown";
}

} // namespace kvon::DesignGeom
