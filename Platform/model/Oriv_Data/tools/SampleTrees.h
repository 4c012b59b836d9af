#pragma once

// Trees of a model style in a sample: `count` Tree features (the standard
// class) on a square grid `spacing` metres apart around the middle of the
// sample's square, each a point on the sample's surface styled with
// `styleId` (the shipped "3D Model/Trees/Broadleaf Tree"). For the placed
// models' end-to-end test and their orbit benchmark.

#include <Oriv_Data/SampleModel.h>

#include <QString>

#include <string>

namespace kvon {

bool AddSampleTrees(const QString& folder, const QString& name, const SampleModelOptions& options, int count,
                    double spacing, const std::wstring& styleId, QString* error);

} // namespace kvon
