#pragma once

// A warning the model core reports for a part of an intersection; kind 0
// means none.

#include <string>

namespace kvon::ModelCore {

struct IntersectionWarning {
    int kind = 0;
    std::wstring message;

    bool empty() const { return kind == 0; }
};

} // namespace kvon::ModelCore
