#pragma once

// The script global `ui`. Making one registers the "scripting" feature with
// the UI platform (or queues it until the platform exists); a feature of
// that name already registered is kept.

#include <UIPlatform/API/scripting/Panel.h>
#include <UIPlatform/API/scripting/UIPScriptable.h>

#include <QVector>

namespace kvon::uiplatform::service {
class UIApplication;
}

namespace kvon::uiplatform::scripting {

class UIApplication : public UIPScriptable<UIApplication, service::UIApplication, PropertyList> {
    Q_OBJECT

public:
    explicit UIApplication(QObject* engine);
    ~UIApplication() override;

    // The first live `ui` whose engine is `engine`, or null.
    static UIApplication* FindForEngine(const QScriptEngine* engine);

public Q_SLOTS:
    virtual QVector<Panel*> getPanels();
};

} // namespace kvon::uiplatform::scripting
