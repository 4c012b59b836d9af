/*
 * Runs an editing session for the properties of a feature by joining a property core to a set of
 * UI handlers stored by kind. Core, handlers and this class share two property lists: one holds
 * the edited properties, the other holds messages, and a change to a bound message runs a callback
 * here that creates or synchronizes UI or sets the cursor. Mouse and key events come from outside
 * and are passed on to the handlers, which report whether they took them. The constructor starts
 * the session through initialize, whose order of steps matters, and markDone stops the event
 * delivery while the objects live on until destruction.
 */
#include "FeaturePropertyUiHandlerMgr.h"

#include "Annotation/AnnotationUiHandler.h"
#include "Annotation/DimensionUiHandler.h"
#include "Annotation/MultiAnnotationUiHandler.h"
#include "Annotation/ProfileViewAnnotationUiHandler.h"
#include "ClueUiHandler.h"
#include "CompositeInputWidgetUiHandler.h"
#include "ContextMenuUiHandler.h"
#include "CrossHairUiHandler.h"
#include "ElevationProvider.h"
#include "FeaturePropertyUiHandlerBase.h"
#include "GripUiHandler.h"
#include "HelperGizmoUiHandler.h"
#include "InputWidgetUiHandler.h"
#include "MTBUiHandler.h"
#include "MTBWithAnnoUiHandler.h"
#include "MarkupUiHandler.h"
#include "PanelUiHandler.h"
#include "ProfileViewGripUiHandler.h"
#include "ProfileViewMarkupUiHandler.h"
#include "SelectionInfo.h"
#include "StatusLineUiHandler.h"
#include "ThemingUiHandler.h"
#include "UiStyleConfigurator.h"
#include "UserNotificationUiHandler.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemContextMenuHandler.h>
#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {
namespace DesignGeometry {

namespace {

// The record form in which a selected element is sent to the core: onGripSelectionChanged builds
// one per id and synchronize puts them into the Msg_SelectionChanged list.
Dom fpuhmElement(const std::string& id)
{
    Dom element = Dom::Object();
    element["BaseId"] = id;
    element["SubId"] = std::string();
    return element;
}

// The journal of one session, written as JSON when its last holder lets go
// and the journal toggle is on.
std::shared_ptr<Journal> fpuhmNewJournal()
{
    // The custom deleter runs when the last copy of the pointer goes. The core and the provider
    // both receive the journal, so it is written after all holders have let go, possibly later
    // than the manager's own end; the deleter therefore captures nothing and uses a static method.
    return std::shared_ptr<Journal>(new Journal(), [](Journal* journal) {
        if (FeatureToggles::isEnabled<FeatureToggles::AOI>(1)) {
            const std::wstring folder = FeaturePropertyUiHandlerMgr::journalFolder();
            // With no folder the journal is dropped unwritten, but it is still deleted below.
            if (!folder.empty())
                DomWriterJson::ToFilename(folder + StringUtils::CreateGuid() + L".json", journal->dom);
        }
        delete journal;
    });
}

} // namespace

// The tool may be null: the view is then looked up when needed and points are returned
// unconverted. The caller's own handlers must be stored before initialize runs, because that is
// where they take the place of the standard ones.
FeaturePropertyUiHandlerMgr::FeaturePropertyUiHandlerMgr(NavToolBase* tool,
                                                         const std::shared_ptr<IFeaturePropertyProvider>& provider,
                                                         const std::shared_ptr<FeaturePropertyConfigurator>& configurator,
                                                         std::shared_ptr<CustomBindingHandlers> custom,
                                                         std::shared_ptr<FeaturePropertySystemContextMenuHandler> contextMenu,
                                                         const SelectionInfo* selection,
                                                         std::shared_ptr<Overrides> overrides,
                                                         std::map<int, std::shared_ptr<FeaturePropertyUiHandlerBase>> ownHandlers)
    : QObject(nullptr),
      m_provider(provider),
      m_tool(tool),
      m_view(tool ? tool->View() : nullptr),
      m_custom(std::move(custom)),
      m_configurator(configurator),
      m_contextMenu(std::move(contextMenu))
{
    // Null entries are left out, so an empty slot in the caller's map cannot push out the standard
    // handler of that kind.
    for (auto& [kind, own] : ownHandlers)
        if (own)
            m_ownHandlers[kind] = std::move(own);
    initialize(selection, overrides);
}

// Takes down in order what initialize set up: the cursor is put back first, then the core goes,
// then the callbacks on the messages, and last the lists and the provider.
FeaturePropertyUiHandlerMgr::~FeaturePropertyUiHandlerMgr()
{
    ElevationProvider::clearCurrent(m_elevationProvider.get());
    restoreCursor();
    m_properties.reset();
    // The core goes first: it unbinds from the lists it shares with us.
    m_core.reset();
    // The callbacks hold a bare pointer to this object, while the message list is shared and may
    // be kept by another holder. Unbinding stops a later message from calling into a destroyed
    // manager.
    if (m_messages)
        for (const auto& entry : m_messages->getProperties())
            entry.second->unbind(m_messages.get());
    // The menu handler is shared too and can outlive this object, so the link made in fillMessages
    // is undone while the message property is still at hand.
    if (m_contextMenu && m_messages)
        if (const auto endAction = m_contextMenu->getProperty(Msg_EndAction))
            endAction->unbind(m_messages->getProperty(Msg_EndAction));
    m_messages.reset();
    m_provider.reset();
    m_tool = nullptr;
}

// The journals go into the application's log folder: this platform has no
// fixed temporary drive, and the log folder is the user's own.
std::wstring FeaturePropertyUiHandlerMgr::journalFolder()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return std::wstring();
    const QString folder = app->GetAppLogPath();
    if (folder.isEmpty())
        return std::wstring();
    // The absolute path comes without a trailing slash, so exactly one is added: "/var/log/app"
    // and "/var/log/app/" both give "/var/log/app/". The journal deleter relies on it when it
    // appends the file name directly.
    return QDir::fromNativeSeparators(QDir(folder).absolutePath() + QLatin1Char('/')).toStdWString();
}

// Sets up style and elevation even when there is no provider, and returns before any session is
// built in that case. With a provider it first drops the previous session and then builds a new
// one, so a call on a running manager replaces what was there.
void FeaturePropertyUiHandlerMgr::initialize(const SelectionInfo* selection, const std::shared_ptr<Overrides>& overrides)
{
    KvonApplication* app = KvonApplication::Instance();
    const QString data = app ? app->GetResourceDataPath() : QString();
    QString folder = QDir::fromNativeSeparators(data);
    // An empty path stays empty, since adding a slash would turn it into the root folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_style = std::make_shared<UiStyleConfigurator>(folder.toStdWString(), std::wstring(L"UiStyle.config"));
    // The overrides go in before the handlers are made, because each handler is given the style
    // configuration in its constructor.
    if (overrides)
        replaceConfigItemsByNewValue(overrides);
    if (m_tool) {
        // The old provider is withdrawn while its address is still known; the assignment below
        // replaces the pointer.
        ElevationProvider::clearCurrent(m_elevationProvider.get());
        KvonView* shown = kvonView();
        m_elevationProvider = std::make_shared<ElevationProvider>(shown ? shown->canvas() : nullptr);
        ElevationProvider::setCurrent(m_elevationProvider);
    }
    if (!m_provider)
        return;

    // A new session: connections and handlers of an earlier one go.
    QObject::disconnect(m_unitsConnection);
    m_handlers.clear();
    // The old list may still be held elsewhere, so its callbacks into this object are removed
    // before the list is replaced further down. The key has to be the address of the old list,
    // which is why this comes before the new lists are made.
    if (m_messages)
        for (const auto& entry : m_messages->getProperties())
            entry.second->unbind(m_messages.get());
    m_core.reset();

    const std::shared_ptr<Journal> journal = fpuhmNewJournal();
    // The steps from here depend on each other. Both lists must exist before fillMessages, the
    // messages must be there before the handlers receive them, and the provider needs the journal
    // before the handlers ask it for one. The handlers come before initParams, so that a create
    // message sent from there finds a handler to serve it.
    m_core = std::make_shared<FeaturePropertyMgr>(journal);
    m_properties = std::make_shared<PropertyList>();
    m_messages = std::make_shared<PropertyList>();
    fillMessages(selection);
    m_provider->setJournal(journal);
    initPropertyUIHandlers();
    m_core->setConfigurator(m_configurator);
    // The core gets its own copy of the table, though the binding handlers in it are shared. A
    // later installCustomBindingHandler therefore changes m_custom but not the table of the
    // running core.
    m_core->initParams(m_provider, m_properties, m_messages,
                       m_custom ? std::make_shared<CustomBindingHandlers>(*m_custom) : nullptr);
    if (m_contextMenu)
        m_contextMenu->initCheckBoxStates();
    // The slot is found by its name at run time, so renaming onUnitChanged still compiles but
    // silently ends the updates.
    if (app)
        m_unitsConnection = connect(app, SIGNAL(UnitsChanged()), this, SLOT(onUnitChanged()));
    // This is the cursor that both Msg_RestoreCursor and the destructor bring back, so it is taken
    // at the start of the session, before any cursor message is handled.
    if (KvonView* target = kvonView())
        m_savedCursor = target->cursor();
}

// Fills m_handlers for the session. It needs the style, the provider's journal and the filled
// message list, so it can only run at its place in initialize.
void FeaturePropertyUiHandlerMgr::initPropertyUIHandlers()
{
    if (!m_provider)
        return;
    const bool panel = FeatureToggles::isEnabled<FeatureToggles::AOI>(3);
    const bool profile = FeatureToggles::isEnabled<FeatureToggles::CDG>(6);
    // The tag only carries a type: std::common_type of a single class is an empty object whose
    // type member is that class. The lambda can so deduce which handler to build without an
    // instance of it.
    auto make = [this](int kind, auto tag) {
        using Handler = typename decltype(tag)::type;
        m_handlers[kind] = std::make_shared<Handler>(m_tool, m_provider->getJournal(), m_style->getConfiguration());
    };
    // Creation order matters for handlers that look at what others made.
    make(HT_Annotation, std::common_type<AnnotationUiHandler>());
    make(HT_MultiAnnotation, std::common_type<MultiAnnotationUiHandler>());
    make(HT_HelperGizmo, std::common_type<HelperGizmoUiHandler>());
    make(HT_MiniToolBar, std::common_type<MTBUiHandler>());
    make(HT_MiniToolBarWithAnno, std::common_type<MTBWithAnnoUiHandler>());
    make(HT_Theming, std::common_type<ThemingUiHandler>());
    make(HT_CrossHair, std::common_type<CrossHairUiHandler>());
    make(HT_Clue, std::common_type<ClueUiHandler>());
    make(HT_Grip, std::common_type<GripUiHandler>());
    make(HT_InputWidget, std::common_type<InputWidgetUiHandler>());
    make(HT_CompositeInputWidget, std::common_type<CompositeInputWidgetUiHandler>());
    make(HT_StatusLine, std::common_type<StatusLineUiHandler>());
    make(HT_UserNotification, std::common_type<UserNotificationUiHandler>());
    make(HT_Dimension, std::common_type<DimensionUiHandler>());
    // A kind whose toggle is off gets no entry in the map, and createUi then quietly skips the
    // properties of that kind. The same holds for the profile view kinds below and for the context
    // menu when there is no menu handler.
    if (panel)
        make(HT_Panel, std::common_type<PanelUiHandler>());
    make(HT_Markup, std::common_type<MarkupUiHandler>());
    if (profile) {
        make(HT_ProfileViewAnnotation, std::common_type<ProfileViewAnnotationUiHandler>());
        make(HT_ProfileViewMarkup, std::common_type<ProfileViewMarkupUiHandler>());
        make(HT_ProfileViewGrip, std::common_type<ProfileViewGripUiHandler>());
    }
    if (m_contextMenu)
        make(HT_ContextMenu, std::common_type<ContextMenuUiHandler>());
    // The caller's own handlers come last, so they replace the standard handler of the same kind
    // and also fill kinds that were left out above. They take part in the message setup below like
    // the others.
    for (const auto& [kind, own] : m_ownHandlers)
        m_handlers[kind] = own;

    // fillMessages has just added both of these properties; in an empty list the handlers would be
    // given null pointers.
    std::vector<std::shared_ptr<Property>> messages{m_messages->getProperty(Msg_GripSelectionChanged),
                                                    m_messages->getProperty(Msg_CursorUpdate)};
    if (m_contextMenu)
        for (const std::string* name :
             {&Msg_ContextMenu_RequestMenuRecipe, &Msg_ContextMenu_SendMenuRecipe, &Msg_ContextMenu_MenuClicked})
            messages.push_back(m_contextMenu->getProperty(*name));
    for (const auto& entry : m_handlers)
        entry.second->initMessageProperties(messages);
}

// Adds the messages this class listens to or offers, and binds the callbacks. Other messages used
// in this class, such as Msg_Resync and Msg_Undo, are not added here, which is why their users
// check that the property exists.
void FeaturePropertyUiHandlerMgr::fillMessages(const SelectionInfo* selection)
{
    // The address of the list is the key under which the callbacks are bound. The destructor and
    // initialize pass the same address to unbind, so a different key here has to be changed there
    // as well.
    const void* token = m_messages.get();
    auto add = [this](const std::string& name, const Dom& value) {
        return m_messages->addProperty(name, value, Property::ReadWrite);
    };
    add(Msg_CreateNewUiELem, Dom(0))->bindChanged(token, [this](const Property* p, const Dom& v) {
        onCreateNewUiElemChanged(p, v);
    });
    add(Msg_SynchronizeUi, Dom(0))->bindChanged(token, [this](const Property* p, const Dom& v) {
        onSynchronizeUiChanged(p, v);
    });
    // The value is an object even with nothing selected, because its readers index it by the
    // SelectionInfo key without checking first.
    Dom grip = Dom::Object();
    grip[ContextMenuRecipe::SelectionInfo] = selection ? selection->toDom() : Dom(0);
    add(Msg_GripSelectionChanged, grip)->bindChanged(token, [this](const Property* p, const Dom& v) {
        onGripSelectionChanged(p, v);
    });
    const auto endAction = add(Msg_EndAction, Dom(0));
    // Every end is heard, also one with the record of the last: a road edit
    // ends each time with the same value, and after a refused store the edit
    // is still open for the next one.
    endAction->setAlwaysNotify(true);
    if (m_contextMenu)
        if (const auto own = m_contextMenu->getProperty(Msg_EndAction))
            own->bindOneWay(endAction, true);
    // Nothing in this class is bound to the two alignment messages; they are placed in the list,
    // where getProperty hands them out by name.
    add(Msg_HAlignmentModified, Dom(0));
    add(Msg_HAlignmentReverted, Dom(0));
    add(Msg_CursorUpdate, Dom(0))->bindChanged(token, [this](const Property* p, const Dom& v) {
        onCursorUpdateChanged(p, v);
    });
}

// Offers the event to every handler, even after one has taken it, and returns true if at least one
// did. Once the session is done, no handler is asked.
bool FeaturePropertyUiHandlerMgr::anyHandler(const std::function<bool(FeaturePropertyUiHandlerBase&)>& call)
{
    if (m_done)
        return false;
    bool taken = false;
    // A copy: a handler's reaction may end the session.
    const auto handlers = m_handlers;
    for (const auto& entry : handlers)
        if (entry.second && call(*entry.second))
            taken = true;
    return taken;
}

// Stops at the first handler that takes the event. If the second of three takes it, the third is
// not asked, whereas anyHandler would ask all three.
bool FeaturePropertyUiHandlerMgr::firstHandler(const std::function<bool(FeaturePropertyUiHandlerBase&)>& call)
{
    if (m_done)
        return false;
    const auto handlers = m_handlers;
    for (const auto& entry : handlers)
        if (entry.second && call(*entry.second))
            return true;
    return false;
}

// Left buttons go to all handlers and right buttons only as far as the first taker. Any other
// button is reported as not taken.
bool FeaturePropertyUiHandlerMgr::onMouseButtonDown(const MouseEvent& event)
{
    if (event.button == Qt::LeftButton)
        return onLeftMouseButtonDown(event);
    if (event.button == Qt::RightButton)
        return onRightMouseButtonDown(event);
    return false;
}

bool FeaturePropertyUiHandlerMgr::onMouseButtonUp(const MouseEvent& event)
{
    if (event.button == Qt::LeftButton)
        return onLeftMouseButtonUp(event);
    if (event.button == Qt::RightButton)
        return onRightMouseButtonUp(event);
    return false;
}

bool FeaturePropertyUiHandlerMgr::onLeftMouseButtonDown(const MouseEvent& event)
{
    return anyHandler([&event](FeaturePropertyUiHandlerBase& h) { return h.onLeftMouseButtonDown(event); });
}

bool FeaturePropertyUiHandlerMgr::onLeftMouseButtonUp(const MouseEvent& event)
{
    return anyHandler([&event](FeaturePropertyUiHandlerBase& h) { return h.onLeftMouseButtonUp(event); });
}

bool FeaturePropertyUiHandlerMgr::onRightMouseButtonDown(const MouseEvent& event)
{
    return firstHandler([&event](FeaturePropertyUiHandlerBase& h) { return h.onRightMouseButtonDown(event); });
}

bool FeaturePropertyUiHandlerMgr::onRightMouseButtonUp(const MouseEvent& event)
{
    return firstHandler([&event](FeaturePropertyUiHandlerBase& h) { return h.onRightMouseButtonUp(event); });
}

bool FeaturePropertyUiHandlerMgr::onMousePosition(const MouseEvent& event)
{
    if (m_done || !m_messages)
        return false;
    const auto grip = m_messages->getProperty(Msg_GripSelectionChanged);
    if (!grip)
        return false;
    const Dom& selection = grip->getValue()[ContextMenuRecipe::SelectionInfo];
    // While the tool drags with the selection at asset level, moves are not given to the handlers
    // and the caller is told they were not taken.
    if (selection["_typeString"].asString() == "asset" && m_tool && m_tool->isDragging())
        return false;
    const bool taken =
        anyHandler([&event](FeaturePropertyUiHandlerBase& h) { return h.onMousePosition(event); });
    // The message is written only when its value differs, so a run of taken moves is announced
    // once and not on each move.
    if (taken)
        if (const auto mouse = m_messages->getProperty(Msg_MouseEvent))
            if (mouse->getValue() != Dom(Msg_MousePosition))
                mouse->setValue(Dom(Msg_MousePosition));
    return taken;
}

bool FeaturePropertyUiHandlerMgr::onKeyDown(const int& key)
{
    const bool taken = anyHandler([&key](FeaturePropertyUiHandlerBase& h) { return h.onKeyDown(key); });
    // Escape drops the grip selection only if a handler took the key. Otherwise the selection
    // stays and the false result leaves the key to the caller.
    if (taken && key == Qt::Key_Escape)
        resetGripSelection();
    return taken;
}

// Brings the stored selection back to asset level. Writing the grip message leads to
// onGripSelectionChanged, which finds no element ids and so sends an empty element list to the
// core.
void FeaturePropertyUiHandlerMgr::resetGripSelection()
{
    if (m_core)
        m_core->clearContextualLayers();
    if (!m_messages)
        return;
    if (const auto grip = m_messages->getProperty(Msg_GripSelectionChanged)) {
        // Starting from the stored selection keeps the fields that are not overwritten below.
        SelectionInfo selection = SelectionInfo::fromDom(grip->getValue()[ContextMenuRecipe::SelectionInfo]);
        selection.typeString = "asset";
        selection.gripTypeString.clear();
        selection.elemIds.clear();
        // Not-a-number marks the location as unset; showContextMenu tests for it and then uses the
        // terrain hit instead.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        selection.mouseLocLCS = Vec3d(nan, nan, nan);
        Dom value = Dom::Object();
        value[ContextMenuRecipe::SelectionInfo] = selection.toDom();
        grip->setValue(value);
    }
    if (const auto mouse = m_messages->getProperty(Msg_MouseEvent))
        mouse->setValue(Dom(std::string()));
}

bool FeaturePropertyUiHandlerMgr::onShowStatusLine(const MouseEvent& event)
{
    return anyHandler([&event](FeaturePropertyUiHandlerBase& h) { return h.onShowStatusLine(event); });
}

bool FeaturePropertyUiHandlerMgr::onGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& change)
{
    return anyHandler([&](FeaturePropertyUiHandlerBase& h) { return h.onGizmoUpdate(x, y, time, change); });
}

// Offers the press to the handlers first and asks for a menu recipe only if none takes it and the
// selection allows the asset level. The selection is also an output: its location, and for an
// invalid selection its type and ids, may be changed even when the result is false.
bool FeaturePropertyUiHandlerMgr::showContextMenu(SelectionInfo& selection, const MouseEvent& event)
{
    if (!m_tool || !m_tool->localEditCS())
        return false;
    if (selection.isValid() && !m_done) {
        const bool taken = event.button == Qt::LeftButton    ? onLeftMouseButtonDown(event)
                           : event.button == Qt::RightButton ? onRightMouseButtonDown(event)
                                                             : false;
        if (taken)
            return true;
    }
    if (!selection.useAssetLevel)
        return false;
    Vec3d hit;
    // A click that misses the terrain has no location to give, so no menu is requested.
    if (!m_tool->HitTestTerrain(event.x, event.y, hit))
        return false;
    selection.mouseLocLCS = m_tool->localEditCS()->world2LocalPoint(hit);
    // An invalid selection is completed from the one last stored in the grip message, so the menu
    // refers to what is currently selected.
    if (!selection.isValid()) {
        const auto grip = m_messages ? m_messages->getProperty(Msg_GripSelectionChanged) : nullptr;
        if (!grip)
            return false;
        const SelectionInfo stored = SelectionInfo::fromDom(grip->getValue()[ContextMenuRecipe::SelectionInfo]);
        selection.typeString = stored.typeString;
        selection.elemIds = stored.elemIds;
        const Vec3d& loc = stored.mouseLocLCS;
        // A coordinate counts if it is neither NaN nor zero; NaN needs its own test because it
        // compares unequal to zero. One such coordinate is enough: a stored (0, 0, 12.5) replaces
        // the terrain hit, while (0, 0, 0) or three NaN values leave the hit in place.
        auto counts = [](double v) { return !std::isnan(v) && v != 0.0; };
        if (counts(loc.x) || counts(loc.y) || counts(loc.z))
            selection.mouseLocLCS = loc;
    }
    if (!m_contextMenu)
        return false;
    const auto request = m_contextMenu->getProperty(Msg_ContextMenu_RequestMenuRecipe);
    if (!request)
        return false;
    Dom value = Dom::Object();
    value[ContextMenuRecipe::SelectionInfo] = selection.toDom();
    // The result is what setValue reports for the request, not whether a menu appeared.
    return request->setValue(value);
}

void FeaturePropertyUiHandlerMgr::setVisibility(bool visible)
{
    if (visible)
        showAll();
    else
        hideAll();
}

void FeaturePropertyUiHandlerMgr::showAll()
{
    // The pointers are used unchecked here. This holds because the constructor drops null handlers
    // and setUiHandler refuses them, a rule that new code writing to m_handlers must keep.
    for (const auto& entry : m_handlers)
        entry.second->showAll();
}

void FeaturePropertyUiHandlerMgr::hideAll()
{
    for (const auto& entry : m_handlers)
        entry.second->hideAll();
}

// An empty list means all kinds, not none. Kinds without a handler are skipped.
void FeaturePropertyUiHandlerMgr::clearAll(std::vector<int> kinds)
{
    if (kinds.empty()) {
        for (const auto& entry : m_handlers)
            if (entry.second)
                entry.second->clearAll();
        return;
    }
    for (int kind : kinds) {
        const auto it = m_handlers.find(kind);
        if (it != m_handlers.end() && it->second)
            it->second->clearAll();
    }
}

// An empty list again means all kinds. Otherwise the result follows the order of the request but
// leaves no gap for a missing kind: asking for grip and panel with the panel toggle off gives one
// entry, so positions cannot be matched to the request.
std::vector<Dom> FeaturePropertyUiHandlerMgr::getUiHandlerDoms(const ChildMaker& childMaker, std::vector<int> kinds)
{
    std::vector<Dom> out;
    if (kinds.empty()) {
        for (const auto& entry : m_handlers)
            out.push_back(entry.second->getUiHandlerDom(childMaker));
        return out;
    }
    for (int kind : kinds) {
        const auto it = m_handlers.find(kind);
        if (it != m_handlers.end())
            out.push_back(it->second->getUiHandlerDom(childMaker));
    }
    return out;
}

std::vector<int> FeaturePropertyUiHandlerMgr::handlerKinds() const
{
    std::vector<int> kinds;
    for (const auto& entry : m_handlers)
        kinds.push_back(entry.first);
    return kinds;
}

std::shared_ptr<FeaturePropertyUiHandlerBase> FeaturePropertyUiHandlerMgr::handler(int kind) const
{
    const auto it = m_handlers.find(kind);
    return it == m_handlers.end() ? nullptr : it->second;
}

// Swaps the handler of one kind during a session and rebuilds the UI of that kind with the new
// one. Without a provider or with a null handler nothing changes.
void FeaturePropertyUiHandlerMgr::setUiHandler(int kind, std::shared_ptr<FeaturePropertyUiHandlerBase> handler)
{
    if (!m_provider || !handler)
        return;
    // The old handler's UI is cleared while it can still be reached. Setting the same handler
    // again clears nothing.
    if (const auto standard = this->handler(kind); standard && standard != handler)
        standard->clearAll();
    // Both maps are written: m_handlers serves the running session, and m_ownHandlers makes the
    // choice last when initialize builds the handlers anew.
    m_ownHandlers[kind] = handler;
    m_handlers[kind] = handler;
    if (!m_core || !m_properties)
        return;
    // Works on a copy, since creating UI may change the property list while the loop runs.
    const PropertyList::Properties copy = m_properties->getProperties();
    for (const auto& entry : copy)
        for (Property* binding : entry.second->getBindingProperties())
            if (m_core->getHandlerType(binding, binding->getBindingHandlers(entry.second.get())) == kind)
                createUi(binding, entry.second, kind);
}

void FeaturePropertyUiHandlerMgr::onUnitChanged()
{
    // The signal comes from the application and not from the session, so it can arrive at any
    // stage; it is ignored once the session is done or before there is a core.
    if (m_done || !m_core || !m_properties)
        return;
    for (const auto& entry : m_handlers)
        entry.second->onUnitChanged(m_properties);
}

// Looks in the message list, not among the edited properties, and gives null before a session
// exists.
std::shared_ptr<Platform::Properties::Property> FeaturePropertyUiHandlerMgr::getProperty(const std::string& name) const
{
    return m_messages ? m_messages->getProperty(name) : nullptr;
}

std::shared_ptr<const DesignGeom::HAlignment> FeaturePropertyUiHandlerMgr::getAlignment() const
{
    return m_provider ? m_provider->getAlignment() : nullptr;
}

bool FeaturePropertyUiHandlerMgr::isElementWarningStatus(const Dom& element) const
{
    return m_core && m_core->isElementWarningStatus(element);
}

void FeaturePropertyUiHandlerMgr::refreshContainers(const std::vector<std::string>& levels,
                                                    const std::shared_ptr<Overrides>& overrides)
{
    if (!m_core)
        return;
    // New style values are put in before the refresh, so whatever it rebuilds can already read
    // them.
    if (overrides)
        replaceConfigItemsByNewValue(overrides);
    m_core->refreshContainers(levels);
}

void FeaturePropertyUiHandlerMgr::clearContainers(const std::vector<std::string>& levels, bool flag)
{
    if (m_core)
        m_core->clearContainers(levels, flag);
}

void FeaturePropertyUiHandlerMgr::replaceConfigItemsByNewValue(const std::shared_ptr<Overrides>& overrides)
{
    if (m_style)
        m_style->replaceItemValues(overrides);
}

// Reaches only the running core. Nothing is remembered here, so without a core the call has no
// effect and a new session starts without these handlers, unlike those given to
// installCustomBindingHandler.
void FeaturePropertyUiHandlerMgr::pushCustomBindingHandlers(std::shared_ptr<CustomBindingHandlers> handlers,
                                                            bool replace)
{
    if (m_core)
        m_core->pushCustomBindingHandlers(std::move(handlers), replace);
}

void FeaturePropertyUiHandlerMgr::popCustomBindingHandlers(const std::shared_ptr<CustomBindingHandlers>& handlers)
{
    if (m_core)
        m_core->popCustomBindingHandlers(handlers);
}

void FeaturePropertyUiHandlerMgr::installCustomBindingHandler(
    const std::string& name, std::shared_ptr<Platform::Properties::IPropertyBindingHandler> handler)
{
    // The table is created on first use. If the constructor was given one, it is shared, and the
    // new entry shows up in the caller's table too. Several handlers may be added under one name.
    if (!m_custom)
        m_custom = std::make_shared<CustomBindingHandlers>();
    (*m_custom)[name].push_back(std::move(handler));
}

// Prefers the tool's view. Without one, the active document's view is looked up anew on each call,
// so the answer can differ between calls and can be null.
KvonView* FeaturePropertyUiHandlerMgr::kvonView() const
{
    if (m_view)
        return m_view;
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

void FeaturePropertyUiHandlerMgr::restoreCursor()
{
    if (KvonView* target = kvonView())
        target->setCursor(m_savedCursor);
}

Vec3d FeaturePropertyUiHandlerMgr::localEdit2Screen(const Vec3d& point) const
{
    // Without a tool there is no local system to convert from, so the point comes back unchanged;
    // the two conversions to and from world coordinates below do the same.
    return m_tool ? m_tool->localEdit2Screen_D(point) : point;
}

Vec3d FeaturePropertyUiHandlerMgr::localEdit2World(const Vec3d& point) const
{
    return m_tool ? m_tool->localEdit2World_D(point) : point;
}

// Goes through world coordinates and then takes one of two ways: a geocentric canvas uses the
// globe formulas, otherwise the database's coordinate system is transformed to LL84. If a link in
// the second way is missing, or the transform fails, the world point is returned, so the result is
// not certain to be in degrees.
Vec3d FeaturePropertyUiHandlerMgr::localEdit2LL84(const Vec3d& point) const
{
    Vec3d world = localEdit2World(point);
    const ICanvas* target = m_tool ? m_tool->canvas() : nullptr;
    if (target && target->isGeocentric()) {
        GlobeMath::Geocentric2LL(world);
        return world;
    }
    const KvonView* view = m_tool ? m_tool->View() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    const std::shared_ptr<SRSCoordSys> cs = db ? db->GetCoordinateSystem() : nullptr;
    const std::shared_ptr<SRSTransform> toLL = cs ? SRSTransform::Create(cs, SRSCoordSys::LL84()) : nullptr;
    // The transform writes into the values it is given, so it works on a copy and the world point
    // stays intact as the fallback.
    Vec3d ll = world;
    if (toLL && toLL->TransformPoints(&ll.x, &ll.y, &ll.z, 1))
        return ll;
    return world;
}

Vec3d FeaturePropertyUiHandlerMgr::world2LocalEditCS(const Vec3d& point) const
{
    return m_tool ? m_tool->world2LocalEditCS_D(point) : point;
}

// Ends the session without destroying it: the flag stops events and unit updates, and the core is
// told as well. With clearUi false, what the handlers have drawn is left as it is.
void FeaturePropertyUiHandlerMgr::markDone(bool clearUi)
{
    m_done = true;
    if (m_core)
        m_core->markDone();
    QObject::disconnect(m_unitsConnection);
    if (clearUi)
        clearAll({});
}

void FeaturePropertyUiHandlerMgr::onCreateNewUiElemChanged(const Property*, const Dom& value)
{
    if (!m_properties)
        return;
    // The message value is the name of an edited property. A name that is not in the list creates
    // nothing.
    if (const auto property = m_properties->getProperty(value.asString()))
        addNewUi(property);
}

// The value is not read; its change alone is the signal.
void FeaturePropertyUiHandlerMgr::onSynchronizeUiChanged(const Property*, const Dom&)
{
    for (const auto& entry : m_handlers)
        if (entry.second)
            entry.second->synchronize(m_properties);
}

void FeaturePropertyUiHandlerMgr::onCursorUpdateChanged(const Property*, const Dom& value)
{
    KvonView* target = kvonView();
    if (!target)
        return;
    // A name other than these three leaves the cursor alone. Restoring goes back to the cursor
    // from the start of the session, not to the one before the last change.
    const std::string name = value.asString();
    if (name == Msg_ClosedHandCursor)
        target->setCursor(Qt::ClosedHandCursor);
    else if (name == Msg_ForbiddenCursor)
        target->setCursor(Qt::ForbiddenCursor);
    else if (name == Msg_RestoreCursor)
        target->setCursor(m_savedCursor);
}

void FeaturePropertyUiHandlerMgr::addNewUi(const std::shared_ptr<Property>& property)
{
    if (!m_core || !property)
        return;
    // One property can have several bindings, each with its own kind, so it may get UI from more
    // than one handler. Kind 0 gets none.
    for (Property* binding : property->getBindingProperties()) {
        const int kind = m_core->getHandlerType(binding, binding->getBindingHandlers(property.get()));
        if (kind != 0)
            createUi(binding, property, kind);
    }
}

// The single gate through which this class has UI created, so suppression is tested here. The test
// is on the name of the binding, not on that of the property.
void FeaturePropertyUiHandlerMgr::createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property,
                                           int kind)
{
    const auto it = m_handlers.find(kind);
    if (it == m_handlers.end() || !it->second)
        return;
    if (std::find(m_suppressed.begin(), m_suppressed.end(), bindingProperty->getName()) != m_suppressed.end())
        return;
    it->second->createUi(bindingProperty, property);
}

void FeaturePropertyUiHandlerMgr::forceResyncAll()
{
    if (!m_properties)
        return;
    // Iterates over a copy for the same reason as in setUiHandler: creating UI may change the
    // list.
    const PropertyList::Properties copy = m_properties->getProperties();
    for (const auto& entry : copy)
        addNewUi(entry.second);
}

void FeaturePropertyUiHandlerMgr::onGripSelectionChanged(const Property* property, const Dom& value)
{
    if (!m_core)
        return;
    // The core is given a copy, and the selection is read from that copy afterwards, so any change
    // the core makes to it is respected.
    Dom copy = value;
    m_core->onGripSelectionChanged(property, copy);
    const SelectionInfo selection =
        SelectionInfo::fromDom(copy.isObject() ? copy[ContextMenuRecipe::SelectionInfo] : Dom());
    const bool grips = selection.typeString == "grip";
    std::vector<Dom> elements;
    for (const std::string& id : selection.elemIds) {
        if (!grips) {
            elements.push_back(fpuhmElement(id));
            continue;
        }
        // A grip id is "<element> <element> <grip>": the elements on either side.
        std::vector<std::string> parts;
        // One malformed grip id ends the whole update: nothing is sent, not even for the ids
        // already read. A good id such as "a b 2" gives records for a and b, and its third part is
        // only needed for the count.
        if (!StringUtils::Split(id, " ", parts) || parts.size() != 3)
            return;
        if (!parts[0].empty())
            elements.push_back(fpuhmElement(parts[0]));
        if (!parts[1].empty())
            elements.push_back(fpuhmElement(parts[1]));
    }
    // Elements are not made unique: the grips "a b 1" and "b c 1" send a, b, b, c.
    synchronize(elements);
}

void FeaturePropertyUiHandlerMgr::synchronize(const std::vector<Dom>& elements)
{
    if (!m_core || !m_messages || !m_messages->getProperty(Msg_SelectionChanged))
        return;
    Dom list = Dom::Array();
    for (const Dom& e : elements)
        list.append(e);
    // The core hears of the new selection first, and the handlers are synchronized after it has
    // had the chance to update the properties.
    m_messages->setPropertyValue(Msg_SelectionChanged, list);
    for (const auto& entry : m_handlers)
        if (entry.second)
            entry.second->synchronize(m_properties);
}

void FeaturePropertyUiHandlerMgr::synchronize()
{
    if (!m_core || !m_messages || !m_messages->getProperty(Msg_Resync))
        return;
    // The number is only a counter: going from 4 to 5 makes the value differ, so the change is
    // noticed. A value that is not yet a number counts as 0 and becomes 1.
    m_messages->setPropertyValue(Msg_Resync, Dom(m_messages->getPropertyValue(Msg_Resync).asInt(0) + 1));
}

void FeaturePropertyUiHandlerMgr::undo()
{
    if (!m_core || !m_messages || !m_messages->getProperty(Msg_Undo))
        return;
    // Uses the same counting trick as synchronize, which follows at once so that the UI is brought
    // in line with the restored values.
    m_messages->setPropertyValue(Msg_Undo, Dom(m_messages->getPropertyValue(Msg_Undo).asInt(0) + 1));
    synchronize();
}

// Hides or brings back UI by binding name. Names are not counted: suppressing "a" twice stores it
// twice, but a single call with on set to false removes both entries.
void FeaturePropertyUiHandlerMgr::suppress(bool on, const std::vector<std::string>& names)
{
    if (!m_core || !m_messages)
        return;
    if (on) {
        m_suppressed.insert(m_suppressed.end(), names.begin(), names.end());
        // Must follow the insertion, since removeUi reads the names from m_suppressed.
        removeUi();
    } else {
        if (m_suppressed.empty())
            return;
        for (const std::string& name : names)
            m_suppressed.erase(std::remove(m_suppressed.begin(), m_suppressed.end(), name), m_suppressed.end());
    }
    // The core reads the whole list, so it is rewritten both ways: left as it
    // was, the core would keep hiding names taken back.
    if (!m_messages->getProperty(Msg_SuppressPropsName))
        return;
    Dom list = Dom::Array();
    for (const std::string& name : m_suppressed)
        list.append(name);
    m_messages->setPropertyValue(Msg_SuppressPropsName, list);
    synchronize();
}

// Translates suppressed binding names into the names of the properties that own them, because the
// handlers remove UI by property name. It goes through the whole suppressed list each time, and a
// property with two suppressed bindings is named twice.
void FeaturePropertyUiHandlerMgr::removeUi()
{
    if (!m_properties)
        return;
    std::vector<std::string> names;
    for (const std::string& suppressed : m_suppressed)
        for (const auto& [name, property] : m_properties->getProperties())
            for (const Property* binding : property->getBindingProperties())
                if (binding->getName() == suppressed)
                    names.push_back(name);
    if (names.empty())
        return;
    for (const auto& entry : m_handlers)
        if (entry.second)
            entry.second->removeUi(names);
}

} // namespace DesignGeometry
} // namespace kvon
