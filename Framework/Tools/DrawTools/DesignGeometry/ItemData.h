#pragma once

// What a range grip hands its path with every call, so that one path can
// serve several grips: the grading grips use the name "Grading" with id 1
// for a zone's start grip and 0 for its end grip or a boundary grip.

#include <string>

namespace kvon {

struct ItemData {
    int id = 0;
    std::wstring name;
};

} // namespace kvon
