#pragma once

// A spatial reference of an EPSG code in x = easting (or longitude) order,
// as the tests write and transform their GDAL files with it.

#include <ogr_srs_api.h>

namespace oriv::test {

// The caller destroys it (OSRDestroySpatialReference).
inline OGRSpatialReferenceH ogrTestSrs(int epsg)
{
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, epsg);
    OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

} // namespace oriv::test
