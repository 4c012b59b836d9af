#pragma once

// Script wrapper of a panel. `new Panel()` makes a panel under the root
// context of the "scripting" feature, or wraps nothing without one.

#include <UIPlatform/API/scripting/Section.h>
#include <UIPlatform/API/scripting/UIPScriptable.h>

namespace kvon::uiplatform::panel {
class Panel;
}

namespace kvon::uiplatform::scripting {

class Panel : public UIPScriptable<Panel, panel::Panel, PropertyList> {
    Q_OBJECT

public:
    explicit Panel(QObject* engine);
    ~Panel() override;

    // The script constructor's work: a new panel for the engine's `ui`.
    void createForEngine();

public Q_SLOTS:
    virtual Section* addSection();
    virtual void show();
    virtual void hide();
};

} // namespace kvon::uiplatform::scripting
