#include "LodarUtils.h"

namespace kvon {

bool LodarUtils::RequiredLdrxIsInstalled()
{
    return false;
}

} // namespace kvon
