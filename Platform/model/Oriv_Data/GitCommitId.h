#pragma once

// Identity of a stored state: 40 hex digits and a NUL.

#include <Oriv_Platform/Files/HexDigit.h>

#include <cstring>
#include <string>

namespace kvon {

struct GitCommitId {
    char id[41] = {};

    bool isEmpty() const { return id[0] == '\0'; }
    std::string toString() const { return std::string(id); }
    // False (and empty) unless `hex` is 40 hex digits.
    bool set(const std::string& hex)
    {
        std::memset(id, 0, sizeof id);
        if (hex.size() != 40)
            return false;
        for (char c : hex)
            if (StringUtils::HexDigit(c) < 0)
                return false;
        std::memcpy(id, hex.data(), 40);
        return true;
    }
    friend bool operator==(const GitCommitId& a, const GitCommitId& b)
    {
        return std::strncmp(a.id, b.id, sizeof a.id) == 0;
    }
    friend bool operator!=(const GitCommitId& a, const GitCommitId& b) { return !(a == b); }
};

} // namespace kvon
