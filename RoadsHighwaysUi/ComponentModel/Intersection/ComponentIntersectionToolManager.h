#pragma once

// Brings intersection component editing into the application: the command
// "Edit Components" for intersections (it runs nothing by itself) and, while
// a component of an intersection is sub-selected, a
// ComponentIntersectionSubSelectionTool on the active view, started on a
// later pass of the event loop and finished when the sub-selection empties.

#include "../ComponentSelectionColour.h"

#include <Oriv_ModelCore/TypeComponentKey.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <QObject>
#include <QPointer>

#include <typeindex>

class QAction;

namespace kvon {

class ComponentIntersectionSubSelectionTool;
class Tool;

class ComponentIntersectionToolManager : public QObject {
    Q_OBJECT

public:
    ComponentIntersectionToolManager();
    ~ComponentIntersectionToolManager() override;

    void onLoad();
    void onUnload();
    bool registerActions();
    virtual bool registerComponentIntersectionToolAction();
    static void unRegisterActions();
    bool isCurrentSubSelectionValid(ModelCore::TypeComponentKey&) { return true; }
    void onUpdateToolActionStatus(QAction*) {}
    void onInitiateComponentIntersectionTool(QAction* action);

    Tool* heldTool() const { return m_tool; }
    bool selectionColourSwapped() const { return m_colour.saved(); }

Q_SIGNALS:
    void UpdateComponentEditToolGizmo();
    void PushComponentIntersectionTool(kvon::ObjectInfo& obj);

protected:
    bool activateTool(QAction* action);
    bool internalInitiate(QAction* action, std::type_index type, Tool* tool);

protected Q_SLOTS:
    void onComponentIntersectionSubSelectionChanged();
    void onPushComponentIntersectionTool(kvon::ObjectInfo& obj);
    void onActiveToolChanged(kvon::Tool* tool);
    void onUpdateComponentEditToolGizmo();
    void OnOneShotToolFinished(kvon::Tool* pTool);

private:
    QPointer<Tool> m_tool;
    Tool* m_activating = nullptr;
    ComponentSelectionColour m_colour;
    QMetaObject::Connection m_subSelectionConnection;
    QMetaObject::Connection m_activeToolConnection;
    QMetaObject::Connection m_gizmoConnection;
};

} // namespace kvon
