#include "IView.h"

namespace kvon::ComponentModel {

// Out of line, so that casts across libraries find one type.
IView::~IView() = default;

} // namespace kvon::ComponentModel
