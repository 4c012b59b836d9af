#include "LoginPage.h"

namespace kvon {

LoginPage::LoginPage(uiplatform::service::UIPlatformFeature* feature)
    : UIContext(feature)
{
}

LoginPage::~LoginPage() = default;

} // namespace kvon
