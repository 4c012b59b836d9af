#include "ICanvas.h"

namespace kvon {

ICanvas::~ICanvas() = default;

bool ICanvas::hitTest(const Vec<2, int>&, HitTestFilter, Vec<3, double>*, ObjectInfo*) const
{
    return false;
}

bool ICanvas::getIDsInRegion(const Vec<2, int>&, const Vec<2, int>&, uint32_t, std::vector<ObjectInfo>&) const
{
    return false;
}

bool ICanvas::findElevationECEF(Vec<3, double>&) const
{
    return false;
}

Vec<3, double> ICanvas::world2Screen(const Vec<3, double>&) const
{
    return Vec<3, double>(0.0, 0.0, -1.0);
}

uint64_t ICanvas::getSceneTransactionNumber() const
{
    return 0;
}

bool ICanvas::beginEdit(const std::vector<ObjectInfo>&, const LocalCS*, BBox<3, float>*)
{
    return false;
}

void ICanvas::endEdit() {}

} // namespace kvon
