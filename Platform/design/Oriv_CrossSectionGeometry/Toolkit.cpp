#include "Toolkit.h"

namespace vrex::api::ComponentModel {

bool Toolkit::valid() const
{
    return false;
}

} // namespace vrex::api::ComponentModel
