#include "ScriptDebugger.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace zell::js {

namespace {

const ScriptDebuggerOperations* scriptDebuggerOperations()
{
    // Loaded once; a library that cannot be loaded is not tried again.
    static const ScriptDebuggerOperations* const table =
        kvon::DynamicLib::LoadTableBeside<ScriptDebuggerOperations>(
            reinterpret_cast<const void*>(&scriptDebuggerOperations), L"libOriv_ScriptDebugging.so",
            "oriv_script_debugger_operations", L"The script debugger (Qt Script Tools)");
    return table;
}

} // namespace

ScriptDebugger::ScriptDebugger(QObject* parent) : QObject(parent)
{
}

ScriptDebugger::~ScriptDebugger()
{
    // The Qt Script debugger goes first, while this object is still whole.
    delete m_debugger;
}

bool ScriptDebugger::attachTo(QScriptEngine* engine)
{
    const ScriptDebuggerOperations* operations = scriptDebuggerOperations();
    if (!operations)
        return false;
    if (!m_debugger)
        m_debugger = operations->create(this);
    operations->attachTo(m_debugger, engine);
    return true;
}

void ScriptDebugger::detach()
{
    // Made by attachTo, so the library is loaded.
    if (m_debugger)
        scriptDebuggerOperations()->detach(m_debugger);
}

void ScriptDebugger::interrupt()
{
    if (m_debugger)
        scriptDebuggerOperations()->interrupt(m_debugger);
}

} // namespace zell::js
