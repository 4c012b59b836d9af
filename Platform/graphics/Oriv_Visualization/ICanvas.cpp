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

} // namespace kvon
