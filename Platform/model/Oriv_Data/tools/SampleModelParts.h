#pragma once

#include <QString>

#include <memory>

namespace kvon {

class Database;

// The model <folder>/<name>.sqlite opened for writing; null, with `error`,
// when it cannot be.
std::unique_ptr<Database> OpenSampleModelFile(const QString& folder, const QString& name, QString* error);

// Adds drainage structures and a small bridge, drawn from the shipped part
// families, beside the sample model's Main Street; before the standard
// classes, whose PipeConnector it makes with the part columns.
bool AddSampleModelParts(const QString& folder, const QString& name, QString* error);

} // namespace kvon
