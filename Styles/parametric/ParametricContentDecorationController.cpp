#include "ParametricContentDecorationController.h"

namespace kvon::ParametricContent {

ParametricContentDecorationController::ParametricContentDecorationController()
    : ParametricContentDomainController(
        Domain{"DecorationStructure", "Decoration", {{UnassignedStr, UnassignedStr}, {"Decoration", "Decoration"}}, true, "Decoration", false})
{
}

} // namespace kvon::ParametricContent
