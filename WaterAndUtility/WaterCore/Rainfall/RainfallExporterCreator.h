#pragma once

#include "RainfallExporter.h"

namespace kvon {

class RainfallExporterCreator {
public:
    // The exporter of a sub-type (owned by the caller); null for another value.
    static RainfallExporter* create(solvane::RainfallSubType subType, std::shared_ptr<solvane::Rainfall> rainfall);
};

} // namespace kvon
