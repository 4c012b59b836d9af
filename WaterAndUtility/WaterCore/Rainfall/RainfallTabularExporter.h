#pragma once

// A tabular rainfall as a precipitation-frequency table: one row per storm
// duration, one column per return period.

#include "RainfallExporter.h"

namespace kvon {

class RainfallTabularExporter : public RainfallExporter {
public:
    using RainfallExporter::RainfallExporter;

private:
    std::vector<std::string> genHeader() const override;
    std::vector<std::string> genDataTable() const override;
    bool isTypeMatched() const override;
};

} // namespace kvon
