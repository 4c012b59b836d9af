#pragma once

// Puts the surface layers dialog into each model session: loading adds the
// main window's surface layers toolbar command and makes the dialog, and
// keeps the command's toggled state in step with the dialog's visibility;
// unloading closes the dialog and takes the command off the toolbar. The
// application registers a factory of it under "SurfaceLayerModule":
//
//   kvon::KvonModelSession::RegisterModuleFactory(
//       [] { return new kvon::SurfaceLayerModule; }, "SurfaceLayerModule", nullptr);
//
// Main thread only.

#include <Framework/KvonModelSessionModule.h>

#include <signals.h>

#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace kvon {

class GSVManager;

namespace uiplatform::service {
class Command;
}

class SurfaceLayerModule : public KvonModelSessionModule {
public:
    SurfaceLayerModule();
    ~SurfaceLayerModule() override;

    // The first module of this kind in the current model session, loaded
    // or not; null without one.
    static SurfaceLayerModule* Find();

    void onLoad() override;
    void onUnload() override;

    // While loaded: show the dialog (and record its usage) / hide it.
    void show();
    void hide();

    // The dialog: made by the first load, replaced by each later one; null before.
    GSVManager* dialog() const;

private:
    QPointer<GSVManager> m_dialog;
    std::vector<QMetaObject::Connection> m_connections;
    std::vector<signals::connection> m_commandConnections;
};

} // namespace kvon
