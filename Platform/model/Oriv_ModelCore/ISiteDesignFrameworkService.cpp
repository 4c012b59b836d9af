#include "ISiteDesignFrameworkService.h"

namespace kvon::ModelCore {

ISiteDesignFrameworkService::~ISiteDesignFrameworkService() = default;

} // namespace kvon::ModelCore
