#pragma once

#include <QScriptEngine>

namespace kvon {
namespace uiplatform {
namespace scripting {

// The script engine of the UI platform: its scripts see `ui` and the
// constructors Panel, Section, Widget and Layout.
class Engine : public QScriptEngine {
public:
    Engine();

    // Installs the same globals in another engine (the studio's own), so
    // that its scripts build panels too. The `ui` object goes with `engine`.
    static void InstallGlobals(QScriptEngine& engine);
};

} // namespace scripting
} // namespace uiplatform
} // namespace kvon
