#include "IPanelUiBindingHandler.h"

namespace kvon {
namespace DesignGeometry {

IPanelUiBindingHandler::~IPanelUiBindingHandler() = default;

} // namespace DesignGeometry
} // namespace kvon
