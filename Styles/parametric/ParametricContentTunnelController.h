#pragma once

// Authoring tunnel segment families; the content library, instance manager
// and catalogues come from the domain's helper.

#include <Styles/parametric/ParametricContentDomainController.h>

namespace kvon::ParametricContent {

class ParametricContentTunnelController : public ParametricContentDomainController {
public:
    ParametricContentTunnelController();
};

} // namespace kvon::ParametricContent
