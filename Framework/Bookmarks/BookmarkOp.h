#pragma once

// The common base of the bookmark operations: they run only on a document
// that may be written, unless the caller skips the checks.

#include <Oriv_Application/IFeatureOp.h>

namespace kvon {

class BookmarkOp : public IFeatureOp {
public:
    explicit BookmarkOp(bool skipChecks = false);
    ~BookmarkOp() override;
};

} // namespace kvon
