#pragma once

// Sublayer design: whether a model is one whose component roads carry
// sublayers (the layers under their surface). The mark is a meta value of
// the model, written by the sublayer tools that lay the sublayers out; a
// model without it has no sublayer design. Any thread.

namespace kvon {

class Database;

class Sublayers {
public:
    // The meta key; "1" turns sublayer design on.
    static const char* const DesignMetaKey;
    // False for a null database.
    static bool IsSublayersDesignEnabled(const Database* db);
};

} // namespace kvon
