#pragma once

// Where a set of panel templates came from: the panel schema file.

#include <string>

namespace kvon::LayoutManagement {

struct Origin {
    std::wstring path;
};

} // namespace kvon::LayoutManagement
