#pragma once

// Authoring decoration families (curbs, barriers and the like); the content library, instance manager
// and catalogues come from the domain's helper.

#include <Styles/parametric/ParametricContentDomainController.h>

namespace kvon::ParametricContent {

class ParametricContentDecorationController : public ParametricContentDomainController {
public:
    ParametricContentDecorationController();
};

} // namespace kvon::ParametricContent
