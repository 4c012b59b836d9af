#include "Login.h"

namespace kvon {

Login::Login()
    : UIPlatformFeature(FEATURE_NAME)
{
}

Login::~Login() = default;

} // namespace kvon
