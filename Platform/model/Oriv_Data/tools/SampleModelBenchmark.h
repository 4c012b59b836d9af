#pragma once

// The model store's benchmark (OrivCreateSampleModel --benchmark): makes the
// sample model with geometry five times, opens it five times and queries
// five boxes of 1 % of its area over every class, printing the median and
// each run, and checks the answers against a full scan and that the queries
// go through the spatial index. 0 when both hold.

#include <Oriv_Data/SampleModel.h>

#include <QString>
#include <QTextStream>

namespace kvon {

int RunSampleModelBenchmark(const QString& folder, const QString& name, const SampleModelOptions& options,
                            QTextStream& out);

} // namespace kvon
