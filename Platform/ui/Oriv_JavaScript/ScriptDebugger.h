#pragma once

// Qt Script's debugger (Qt Script Tools) for the script engine, made the
// first time an engine is attached to it: the debugger library
// (libOriv_ScriptDebugging.so) is loaded then, so that start-up does not map
// Qt Script Tools.
//
// Main thread only.

#include <QObject>

class QScriptEngine;

namespace zell::js {

struct ScriptDebuggerOperations;

class ScriptDebugger : public QObject {
    Q_OBJECT

public:
    explicit ScriptDebugger(QObject* parent = nullptr);
    ~ScriptDebugger() override;

    // False, with the reason logged, when the debugger library cannot be loaded.
    bool attachTo(QScriptEngine* engine);
    void detach();
    // Stops at the next statement of an attached engine.
    void interrupt();
    // The Qt Script debugger (a QScriptEngineDebugger, a child of this) once
    // an engine was attached; null before.
    QObject* debugger() const { return m_debugger; }

private:
    QObject* m_debugger = nullptr;
};

// The table the debugger library exports (oriv_script_debugger_operations).
struct ScriptDebuggerOperations {
    QObject* (*create)(QObject* parent);
    void (*attachTo)(QObject* debugger, QScriptEngine* engine);
    void (*detach)(QObject* debugger);
    void (*interrupt)(QObject* debugger);
};

} // namespace zell::js
