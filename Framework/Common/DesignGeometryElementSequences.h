#pragma once

// Element-type sequences of design geometry. Between the separators (1001)
// the first eight hold horizontal element types (1 line, 2 arc, 3 spiral).
// Each including source file holds its own copy.

#include <vector>

namespace kvon {
namespace DesignGeometry {

static const std::vector<int> ElementSequence_LAL = {1, 1001, 2, 1001, 1};
static const std::vector<int> ElementSequence_AAL = {2, 1001, 2, 1001, 1};
static const std::vector<int> ElementSequence_LAA = {1, 1001, 2, 1001, 2};
static const std::vector<int> ElementSequence_AAA = {2, 1001, 2, 1001, 2};
static const std::vector<int> ElementSequence_LSASL = {1, 1001, 3, 1001, 2, 1001, 3, 1001, 1};
static const std::vector<int> ElementSequence_AA = {2, 1001, 2};
static const std::vector<int> ElementSequence_AL = {2, 1001, 1};
static const std::vector<int> ElementSequence_LA = {1, 1001, 2};
static const std::vector<int> ElementSequence_Custom = {101, 1001, 102, 1001, 101};

} // namespace DesignGeometry
} // namespace kvon
