#include "Debugger.h"

namespace kvon::ui {

Debugger* Debugger::Instance()
{
    return nullptr;
}

void Debugger::Destroy() {}

bool Debugger::available() const
{
    return false;
}

void Debugger::log(int, const std::string&) {}

void Debugger::log(const std::string&) {}

} // namespace kvon::ui
