#pragma once

// An equation rainfall as a coefficient file: its expression and, per
// return period, the values of its parameters.

#include "RainfallExporter.h"

namespace kvon {

class RainfallEquationExporter : public RainfallExporter {
public:
    using RainfallExporter::RainfallExporter;

private:
    std::vector<std::string> genHeader() const override;
    std::vector<std::string> genDataTable() const override;
    bool isTypeMatched() const override;
};

} // namespace kvon
