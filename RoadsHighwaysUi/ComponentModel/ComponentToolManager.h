#pragma once

// Puts the component-road tools in the user's hands: the eight commands in
// the application's action registry, each starting its tool on the next
// pass of the event loop (never inside the trigger), and the edit tools
// started from a sub-selection of a component or decoration. The manager
// watches the one tool it started until that tool finishes, is destroyed
// or is handed over; it never owns it (the main window is its parent).

#include "ComponentRoadSubSelectionTool.h"
#include "ComponentSelectionColour.h"

#include <Oriv_ModelCore/TypeComponentKey.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <signals.h>

#include <QObject>
#include <QPointer>

#include <typeindex>

class QAction;

namespace kvon {

class ConvertToComponentRoadPanelFeature;

class ComponentRoadSubSelectionTool;
class Tool;

class ComponentToolManager : public QObject {
    Q_OBJECT

public:
    ComponentToolManager();
    ~ComponentToolManager() override;

    void onLoad();
    void onUnload();

    bool registerActions();
    virtual bool registerComponentPlaceToolAction();
    virtual bool registerComponentSaveAssemblyToolAction();
    virtual bool registerComponentEditToolAction();
    virtual bool registerComponentReplaceAssemblyToolAction();
    virtual bool registerComponentSplitComponentToolAction();
    virtual bool registerDecorationPlaceToolAction();
    virtual bool registerDecorationSplitToolAction();
    virtual bool registerConvertToComponentRoadAction();
    static void unRegisterActions();
    // Unregisters (and lets go of) the registered action of that object name;
    // nothing when there is none.
    static void unregisterToolAction(const QString& objectName);

    void onInitiateComponentPlaceTool(QAction* action);
    void onInitiateComponentSaveAssemblyTool(QAction* action);
    void onInitiateComponentEditTool(QAction* action);
    void onInitiateComponentReplaceAssemblyTool(QAction* action);
    void onInitiateComponentSplitComponentTool(QAction* action);
    void onInitiateDecorationPlaceTool(QAction* action);
    void onInitiateDecorationEditTool(QAction* action);
    void onInitiateDecorationSplitTool(QAction* action);
    void onInitiateConvertToComponentRoadTool(QAction* action);

    ComponentRoadSubSelectionTool* currentTool() const { return m_currentTool; }
    bool selectionColourSwapped() const { return m_colour.saved(); }

    // Whether the sub-selected component can be split (kind 1 components,
    // kind 2 decorations); `key` gets it.
    bool canSplitCurrentSubSelection(ModelCore::TypeComponentKey& key);
    bool isCurrentSubSelectionValid(ModelCore::TypeComponentKey& key);

    void onUpdateToolActionStatus(QAction* action);
    void onUpdateSplitToolActionStatus(QAction* action);
    void onDesignRoadModified();

Q_SIGNALS:
    void UpdateComponentEditToolGizmo();
    void PushComponentEditTool(kvon::ObjectInfo& info);
    void PushDecorationEditTool(kvon::ObjectInfo& info);

protected:
    bool activateTool(QAction* action);
    bool internalInitiate(QAction* action, std::type_index type, ComponentRoadSubSelectionTool* tool);

protected Q_SLOTS:
    virtual void OnOneShotToolFinished(kvon::Tool* tool);
    virtual void OnToolDestroyed(QObject* object);
    void onPrepareTransferControl();
    void onUpdateComponentEditToolGizmo();
    void onPushComponentEditTool(kvon::ObjectInfo& info);
    void onPushDecorationEditTool(kvon::ObjectInfo& info);
    void onTMComponentRoadSubSelectionChanged();
    void onActiveToolChanged(kvon::Tool* tool);

private:
    bool registerAction(const QString& id, const char* text, const char* iconText, const char* tooltip,
                        const char* icon, bool splitStatus, void (ComponentToolManager::*start)(QAction*),
                        bool startWithAction);
    void startComponentSplit(QAction*);
    void startDecorationSplit(QAction*);
    void startSplit(int kind);
    void disconnectTool();
    // The sub-selection still names `info` and no tool of the manager runs.
    bool mayPushEditTool(const ObjectInfo& info) const;
    // The key of the sub-selected object on the active component road.
    bool subSelectionKey(ModelCore::TypeComponentKey& key, int64_t& part);

    QPointer<ComponentRoadSubSelectionTool> m_currentTool;
    ComponentRoadSubSelectionTool* m_activatingTool = nullptr;
    signals::connections m_connections;
    QMetaObject::Connection m_subSelectionConnection;
    QMetaObject::Connection m_activeToolConnection;
    QMetaObject::Connection m_gizmoConnection;
    QList<QMetaObject::Connection> m_toolConnections;
    ComponentSelectionColour m_colour;
    // The convert panel's feature, registered while the manager lives.
    std::shared_ptr<ConvertToComponentRoadPanelFeature> m_convertFeature;
    bool m_registeredFeature = false;
};

} // namespace kvon
