#include "ISiteModelInfo.h"

namespace kvon::ModelCore::ModelSite {

ISiteModelInfo::~ISiteModelInfo() = default;

} // namespace kvon::ModelCore::ModelSite
