#include "RainfallExporterCreator.h"

#include "RainfallEquationExporter.h"
#include "RainfallTabularExporter.h"

namespace kvon {

RainfallExporter* RainfallExporterCreator::create(solvane::RainfallSubType subType,
                                                  std::shared_ptr<solvane::Rainfall> rainfall)
{
    switch (subType) {
    case solvane::RainfallSubType_Tabular:
        return new RainfallTabularExporter(std::move(rainfall));
    case solvane::RainfallSubType_Equation:
        return new RainfallEquationExporter(std::move(rainfall));
    }
    return nullptr;
}

} // namespace kvon
