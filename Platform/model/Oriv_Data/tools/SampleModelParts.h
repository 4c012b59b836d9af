#pragma once

#include <QString>

namespace kvon {

// Adds drainage structures and a small bridge, drawn from the shipped part
// families, beside the sample model's Main Street; before the standard
// classes, whose PipeConnector it makes with the part columns.
bool AddSampleModelParts(const QString& folder, const QString& name, QString* error);

} // namespace kvon
