#pragma once

// The base of the heads-up display over a 3-D view: a movie gizmo that shows
// the main window's commands as buttons and keeps them in step with their Qt
// actions. Every request is one named movie call with an argument array.
// Main thread only.

#include <Oriv_Flarex/FlashGizmo.h>

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QAction;

namespace kvon {

class ICanvas;
class KvonMainWindow;
struct KvonCommandDef;

class HUDBaseGizmo : public QObject, public FlashGizmo {
    Q_OBJECT

public:
    HUDBaseGizmo(KvonMainWindow* mainWindow, ICanvas* canvas, const std::wstring& movie);
    ~HUDBaseGizmo() override;

    // Sends every command the main window knows, then "CommandsRegistered".
    virtual void initialize();

    void setCommandState(const char* id, const Dom& state);
    void addWidget(const QString& name);
    void removeWidget(const QString& name);
    // True only when the movie answers the question with true.
    bool isWidget(const QString& name);
    // `arguments`: an array is spread, a single value is passed on, null adds nothing.
    void callWidgetFunction(const QString& widget, const QString& function, const Dom& arguments);

    void Marshal_AddCommand(const QString& id, const QString& label, const QString& tooltip, const QString& icon,
                            bool checkable, bool checked, bool enabled, int appearanceFlags);
    void Marshal_AddNumericControl(const QString& id, const QString& label, const QString& tooltip,
                                   double minimum, double maximum, double value, int appearanceFlags);

protected:
    void AddCommand(const KvonCommandDef& command);
    virtual void AddOrUpdateCommand(QAction* action, int appearanceFlags, bool useDefaultIcon);

protected Q_SLOTS:
    void onActionAdded(QAction* action);
    void onActionChanged(QAction* action);
    void onActionToggled(QAction* action);

private:
    KvonMainWindow* m_mainWindow;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace kvon
