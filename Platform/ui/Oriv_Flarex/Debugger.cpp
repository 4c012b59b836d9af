#include "Debugger.h"

namespace kvon::ui {

Debugger* Debugger::Instance()
{
    return nullptr;
}

void Debugger::Destroy() {}

} // namespace kvon::ui
