#include "CompositeTransform.h"

#include <algorithm>

namespace kvon {

CompositeTransform::CompositeTransform(std::vector<std::shared_ptr<const ITransform>> transforms)
    : m_transforms(std::move(transforms))
{
    m_transforms.erase(std::remove(m_transforms.begin(), m_transforms.end(), nullptr), m_transforms.end());
}

bool CompositeTransform::transformAll(double* x, double* y, double* z, size_t count) const
{
    bool ok = true;
    for (const std::shared_ptr<const ITransform>& step : m_transforms)
        ok = step->TransformPoints(x, y, z, count) && ok;
    return ok;
}

bool CompositeTransform::TransformPoints(double* x, double* y, double* z, size_t count) const
{
    if (count == 0)
        return true;
    const std::vector<double> inX(x, x + count), inY(y, y + count);
    const std::vector<double> inZ = z ? std::vector<double>(z, z + count) : std::vector<double>();
    if (transformAll(x, y, z, count))
        return true;

    // A step reports failure only for the whole batch, and its failed points
    // went on through the later steps: redo point by point from the input so
    // that exactly the failed points keep their values.
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        double px = inX[i], py = inY[i], pz = z ? inZ[i] : 0.0;
        if (transformAll(&px, &py, z ? &pz : nullptr, 1)) {
            x[i] = px;
            y[i] = py;
            if (z)
                z[i] = pz;
        } else {
            ok = false;
            x[i] = inX[i];
            y[i] = inY[i];
            if (z)
                z[i] = inZ[i];
        }
    }
    return ok;
}

} // namespace kvon
