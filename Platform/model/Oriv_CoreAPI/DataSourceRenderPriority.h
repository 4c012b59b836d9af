#pragma once

#include <cstdint>

namespace kvon {
namespace api {

class CoreModel;

// The highest render priority among the model's data sources whose target
// class is of `classType`; negative when there is none (or no model).
int64_t getMaxDataSourceRenderPriority(const CoreModel* model, int classType);

} // namespace api
} // namespace kvon
