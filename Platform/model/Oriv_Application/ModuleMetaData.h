#pragma once

#include <string>
#include <vector>

namespace kvon {

// What a module tells the session that loads it. An empty pointer (what every
// registration passes today) means: no requirements, load in registration order.
struct ModuleMetaData {
    // Names of modules of the same session that must be loaded before this
    // one. When one of them is missing or cannot be loaded, the session calls
    // onLoadRejected instead of onLoad.
    std::vector<std::string> dependencies;
};

} // namespace kvon
