#include "IApp.h"

namespace kvon::ComponentModel {

// Out of line, so that casts across libraries find one type.
IApp::~IApp() = default;

} // namespace kvon::ComponentModel
