#include "IView.h"

namespace kvon {

IView::~IView() = default;

} // namespace kvon
