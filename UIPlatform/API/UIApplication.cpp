#include "UIApplication.h"

#include <UIPlatform/API/scripting/Engine.h>

#include <QApplication>
#include <QPointer>
#include <QString>

namespace kvon {
namespace uiplatform {
namespace service {

struct UIApplication::Private {
    QPointer<QApplication> application;
    QPointer<scripting::Engine> engine;
};

namespace {

// QApplication keeps references to its argument count and vector for its
// whole life.
int uiApplicationArgc = 1;
char uiApplicationArg0[] = "";
char* uiApplicationArgv[] = {uiApplicationArg0, nullptr};

} // namespace

UIApplication::UIApplication(bool applicationExists, bool enableScripting)
    : d(std::make_unique<Private>())
{
    addProperty("title", kvon::Platform::Properties::Property::ReadWrite);
    if (!applicationExists) {
        uiApplicationArgc = 1;
        d->application = new QApplication(uiApplicationArgc, uiApplicationArgv);
    }
    if (enableScripting)
        d->engine = new scripting::Engine();
}

UIApplication::~UIApplication()
{
    delete d->engine.data();
    delete d->application.data();
}

bool UIApplication::isScriptingEnabled() const
{
    return !d->engine.isNull();
}

bool UIApplication::clearScript()
{
    if (!d->engine)
        return false;
    delete d->engine.data();
    d->engine = new scripting::Engine();
    return true;
}

bool UIApplication::runScript(const char* script, bool clearFirst)
{
    if (!d->engine || !script || !*script)
        return false;
    if (clearFirst && !clearScript())
        return false;
    // A script error is the script's business; the caller learns only that
    // the text was run.
    d->engine->evaluate(QString::fromUtf8(script), QString(), 1);
    return true;
}

} // namespace service
} // namespace uiplatform
} // namespace kvon
