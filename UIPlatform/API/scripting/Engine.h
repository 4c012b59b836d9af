#pragma once

#include <QScriptEngine>

namespace kvon {
namespace uiplatform {
namespace scripting {

// The script engine of the UI platform.
class Engine : public QScriptEngine {
public:
    Engine();
};

} // namespace scripting
} // namespace uiplatform
} // namespace kvon
