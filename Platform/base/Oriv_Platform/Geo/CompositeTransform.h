#pragma once

// A chain of transformations applied in order: the output of each is the
// input of the next, so the chain takes the coordinates of its first
// transformation and gives those of its last.

#include <Oriv_Platform/Geo/ITransform.h>

#include <memory>
#include <vector>

namespace kvon {

class CompositeTransform : public ITransform {
public:
    // Null entries are skipped; an empty chain changes nothing.
    explicit CompositeTransform(std::vector<std::shared_ptr<const ITransform>> transforms);

    // A point that fails in any step keeps its input values (ITransform's
    // contract), not what the steps before left in it.
    bool TransformPoints(double* x, double* y, double* z, size_t count) const override;

private:
    bool transformAll(double* x, double* y, double* z, size_t count) const;

    std::vector<std::shared_ptr<const ITransform>> m_transforms;
};

} // namespace kvon
