#include "IDoc.h"

namespace kvon::ComponentModel {

// Out of line, so that casts across libraries find one type.
IDoc::~IDoc() = default;

} // namespace kvon::ComponentModel
