#include "ICanvas.h"

namespace kvon {

ICanvas::~ICanvas() = default;

} // namespace kvon
