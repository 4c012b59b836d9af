#include "ICanvas.h"

namespace kvon {

ICanvas::~ICanvas() = default;

bool ICanvas::hitTest(const Vec<2, int>&, HitTestFilter, Vec<3, double>*, ObjectInfo*) const
{
    return false;
}

} // namespace kvon
