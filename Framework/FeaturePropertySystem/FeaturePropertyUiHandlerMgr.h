#pragma once

// The framework side of the conversation with the design-geometry core for
// one feature being drawn or edited: the property UI handlers of that
// feature, one per handler kind, visited in ascending kind order, and the
// message protocol with the core's FeaturePropertyMgr. The manager made
// with a provider owns the core manager and the two lists it shares with
// it (the feature's properties and the messages); its seven message
// properties are "CreateNewUiELem", "SynchronizeUi", "GripSelectionChanged",
// "EndAction", "HAlignmentModified", "HAlignmentReverted" and "CursorUpdate".
//
// It routes its tool's mouse, key and view events to the handlers: left
// button, moves, keys, status line and view changes reach every handler, a
// right button stops at the first that takes it; after markDone nothing is
// routed. Main thread only.

#include <Framework/FeaturePropertySystem/ViewChangeInfo.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QCursor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {
class IElevationProvider;
class FeaturePropertySystemContextMenuHandler;
class KvonView;
class NavToolBase;
class ObjectInfo;
struct MouseEvent;
struct SelectionInfo;

namespace DesignGeom {
class HAlignment;
}
namespace Platform::Properties {
class IPropertyBindingHandler;
class Property;
class PropertyList;
} // namespace Platform::Properties

namespace DesignGeometry {

class FeaturePropertyConfigurator;
class FeaturePropertyMgr;
class FeaturePropertyUiHandlerBase;
class IFeaturePropertyProvider;
class UiStyleConfigurator;
struct Journal;

class FeaturePropertyUiHandlerMgr : public QObject {
    Q_OBJECT

public:
    using Property = Platform::Properties::Property;
    using PropertyList = Platform::Properties::PropertyList;
    using CustomBindingHandlers =
        std::map<std::string, std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>>;
    using Overrides = std::map<std::string, Dom>;
    using ChildMaker = std::function<Dom(const Vec3d&, const char*, const char*, const ObjectInfo*)>;

    // Without provider only the style configuration is made: no core
    // manager, lists, messages or handlers. `selection`, when given, is the
    // first grip selection. `ownHandlers` stand in for the standard handlers
    // of their kinds from the first values published (as setUiHandler does
    // later).
    FeaturePropertyUiHandlerMgr(NavToolBase* tool, const std::shared_ptr<IFeaturePropertyProvider>& provider,
                                const std::shared_ptr<FeaturePropertyConfigurator>& configurator = nullptr,
                                std::shared_ptr<CustomBindingHandlers> custom = nullptr,
                                std::shared_ptr<FeaturePropertySystemContextMenuHandler> contextMenu = nullptr,
                                const SelectionInfo* selection = nullptr,
                                std::shared_ptr<Overrides> overrides = nullptr,
                                std::map<int, std::shared_ptr<FeaturePropertyUiHandlerBase>> ownHandlers = {});
    ~FeaturePropertyUiHandlerMgr() override;

    void initialize(const SelectionInfo* selection, const std::shared_ptr<Overrides>& overrides);

    // Input routing; true when a handler consumed the event.
    bool onMouseButtonDown(const MouseEvent& event);
    bool onMouseButtonUp(const MouseEvent& event);
    bool onMousePosition(const MouseEvent& event);
    bool onKeyDown(const int& key);
    bool onShowStatusLine(const MouseEvent& event);
    bool onGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& change);
    // Asks the core for the menu of `selection` (completed in place).
    bool showContextMenu(SelectionInfo& selection, const MouseEvent& event);

    void showAll();
    void hideAll();
    // With an empty list every handler's clearAll; otherwise the handlers of
    // the listed kinds, in list order (kinds without handler are skipped).
    void clearAll(std::vector<int> kinds);
    std::vector<Dom> getUiHandlerDoms(const ChildMaker& childMaker, std::vector<int> kinds);

    // A message property by name; null without message list.
    std::shared_ptr<Property> getProperty(const std::string& name) const;
    std::shared_ptr<IFeaturePropertyProvider> getPropertyprovider() const { return m_provider; }
    // The provider's horizontal alignment; null without provider or for
    // features of other kinds.
    std::shared_ptr<const DesignGeom::HAlignment> getAlignment() const;
    std::shared_ptr<PropertyList> propertyList() const { return m_properties; }
    std::shared_ptr<FeaturePropertyMgr> coreManager() const { return m_core; }
    // The feature's right-click menu; null without one.
    std::shared_ptr<FeaturePropertySystemContextMenuHandler> contextMenuHandler() const { return m_contextMenu; }
    std::shared_ptr<UiStyleConfigurator> styleConfigurator() const { return m_style; }
    // The kinds that have a handler, ascending.
    std::vector<int> handlerKinds() const;
    std::shared_ptr<FeaturePropertyUiHandlerBase> handler(int kind) const;
    // A handler of the tool's own for one kind in place of the standard one
    // (kept when the manager is initialised again); the properties of that
    // kind published so far get their UI through it at once. Nothing without
    // a provider.
    void setUiHandler(int kind, std::shared_ptr<FeaturePropertyUiHandlerBase> handler);

    bool isElementWarningStatus(const Dom& element) const;
    // The core publishes again what it shows on the named drawing levels,
    // the overrides (when given) applied to the style first.
    void refreshContainers(const std::vector<std::string>& levels, const std::shared_ptr<Overrides>& overrides);
    // The core takes back what it shows on the named drawing levels.
    void clearContainers(const std::vector<std::string>& levels, bool flag);
    void pushCustomBindingHandlers(std::shared_ptr<CustomBindingHandlers> handlers, bool replace);
    void popCustomBindingHandlers(const std::shared_ptr<CustomBindingHandlers>& handlers);

    KvonView* kvonView() const;
    void restoreCursor();
    Vec3d localEdit2Screen(const Vec3d& point) const;
    Vec3d localEdit2World(const Vec3d& point) const;
    // A local edit point as longitude, latitude and height on WGS 84: from
    // the earth-centred world of a geocentric view, else through the
    // model's coordinate system; the world point itself where neither is
    // known.
    Vec3d localEdit2LL84(const Vec3d& point) const;
    Vec3d world2LocalEditCS(const Vec3d& point) const;

    // Requests to the core.
    void synchronize(const std::vector<Dom>& elements);
    void synchronize();
    void undo();
    virtual void suppress(bool on, const std::vector<std::string>& names);
    // Creates the UI of every property again.
    void forceResyncAll();
    void markDone(bool clearUi);
    bool isDone() const { return m_done; }

    // Where the journal of a session is written (flag 1 of the AOI toggle).
    static std::wstring journalFolder();

public Q_SLOTS:
    virtual void onUnitChanged();

protected:
    void initPropertyUIHandlers();
    bool onLeftMouseButtonDown(const MouseEvent& event);
    bool onLeftMouseButtonUp(const MouseEvent& event);
    bool onRightMouseButtonDown(const MouseEvent& event);
    bool onRightMouseButtonUp(const MouseEvent& event);
    void setVisibility(bool visible);
    void replaceConfigItemsByNewValue(const std::shared_ptr<Overrides>& overrides);
    void installCustomBindingHandler(const std::string& name,
                                     std::shared_ptr<Platform::Properties::IPropertyBindingHandler> handler);

    void onCreateNewUiElemChanged(const Property* property, const Dom& value);
    void onSynchronizeUiChanged(const Property* property, const Dom& value);
    void onGripSelectionChanged(const Property* property, const Dom& value);
    void onCursorUpdateChanged(const Property* property, const Dom& value);
    void addNewUi(const std::shared_ptr<Property>& property);
    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property, int kind);
    void removeUi();

    // Handler kind (eHandlerType) -> handler.
    std::map<int, std::shared_ptr<FeaturePropertyUiHandlerBase>> m_handlers;
    // The tool's own handlers (setUiHandler).
    std::map<int, std::shared_ptr<FeaturePropertyUiHandlerBase>> m_ownHandlers;

private:
    void fillMessages(const SelectionInfo* selection);
    bool anyHandler(const std::function<bool(FeaturePropertyUiHandlerBase&)>& call);
    bool firstHandler(const std::function<bool(FeaturePropertyUiHandlerBase&)>& call);
    void resetGripSelection();

    QCursor m_savedCursor;
    std::shared_ptr<PropertyList> m_properties;
    std::shared_ptr<PropertyList> m_messages;
    std::shared_ptr<FeaturePropertyMgr> m_core;
    std::shared_ptr<IFeaturePropertyProvider> m_provider;
    NavToolBase* m_tool;
    QPointer<KvonView> m_view;
    std::shared_ptr<CustomBindingHandlers> m_custom;
    std::shared_ptr<FeaturePropertyConfigurator> m_configurator;
    std::shared_ptr<FeaturePropertySystemContextMenuHandler> m_contextMenu;
    std::vector<std::string> m_suppressed;
    std::shared_ptr<UiStyleConfigurator> m_style;
    QMetaObject::Connection m_unitsConnection;
    // Ours in the process-wide slot; only we empty it.
    std::shared_ptr<IElevationProvider> m_elevationProvider;
    bool m_done = false;
};

} // namespace DesignGeometry
} // namespace kvon
