#pragma once

// One revision of a version store as a history listing gives it.

#include <Oriv_Data/GitCommitId.h>

#include <cstdint>
#include <string>

namespace kvon {

struct GitCommitRec {
    GitCommitId id;
    GitCommitId parent;   // empty for the first revision
    uint32_t time = 0;    // seconds since 1970, UTC
    std::string message;  // UTF-8
};

} // namespace kvon
