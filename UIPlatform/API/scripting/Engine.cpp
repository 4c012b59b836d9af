#include "Engine.h"

namespace kvon {
namespace uiplatform {
namespace scripting {

Engine::Engine()
    : QScriptEngine()
{
    // TODO(scripting bindings): install the globals "ui", "Panel", "Section",
    // "Widget" and "Layout" here once the wrapper classes exist.
}

} // namespace scripting
} // namespace uiplatform
} // namespace kvon
