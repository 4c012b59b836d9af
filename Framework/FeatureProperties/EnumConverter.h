#pragma once

// Stored integers of an enumerated attribute and their display texts.

#include <QString>

#include <vector>

namespace kvon {

struct EnumConverter {
    QString (*toText)(int value) = nullptr;
    int (*fromText)(const QString& text) = nullptr;
    // All texts in display order; the vector is emptied first.
    void (*supportedValues)(std::vector<QString>& values) = nullptr;
};

} // namespace kvon
