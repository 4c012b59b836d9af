/*
 * Connects one view's heads-up display movie with the application. Handlers on the application's
 * dispatcher carry the user's input to the search, the draw tools, the document and the
 * storyboards, while the update methods send state back through CallActionScript and
 * setCommandState. The handlers capture no HUD but look one up when they run, partly through a
 * shared list that the constructor and destructor maintain. Construction registers the actions,
 * then sends the storyboards and the stored panel layout; destruction asks the movie for the
 * layout and stores it. Callbacks for panel loads wait in m_panelLoaded until the movie reports
 * the panel.
 */
#include "HUDGizmo.h"

#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/Search/SearchManager.h>
#include <Studio/Search/SearchResultItemInfo.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioDoc.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>

#include <Framework/AssetCard/AssetCardManager.h>
#include <Framework/Utils/WatchFunc.h>
#include <Framework/Widgets/BrivoView.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Flarex/FlarexMovie.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QSettings>

#include <algorithm>

namespace kvon {

const char* HUDGizmo::PANEL_CONTENT_BROWSER = "ContentBrowser.swf";
const char* HUDGizmo::PANEL_SBPLAYER = "StoryboardPlayer.swf";
const char* HUDGizmo::PANEL_SEARCH = "Search.swf";
const char* HUDGizmo::PANEL_B_QUANTITIES = "BridgeQuantities.swf";

namespace {

// Both keys are read in the constructor and written in the destructor, so a new HUD starts with
// the layout stored last.
const char* const kHudPanelGeometriesKey = "View/PanelGeometries";
const char* const kHudWidgetStateKey = "View/WidgetState";
const char* const kHudContentStyle = "Type.Content.Style";
const char* const kHudContentLibraryPart = "Type.Content.LibraryPart";

// The live HUDs, oldest first. The dispatcher is application-wide and
// outlives every HUD, so its handlers look the HUD up among these.
std::vector<HUDGizmo*>& hudLiveHuds()
{
    // Made at first use and returned by reference, so the constructor and destructor edit the same
    // list that the lookups read.
    static std::vector<HUDGizmo*> huds;
    return huds;
}

HUDGizmo* hudNewest()
{
    const std::vector<HUDGizmo*>& huds = hudLiveHuds();
    return huds.empty() ? nullptr : huds.back();
}

StudioMainWindow* hudMainWindow()
{
    // The cast gives null for a missing application object as well as for one of another class, so
    // one test covers both.
    auto* app = dynamic_cast<StudioApp*>(KvonApplication::Instance());
    return app ? app->MainWindow() : nullptr;
}

StudioView* hudActiveView()
{
    auto* app = dynamic_cast<StudioApp*>(KvonApplication::Instance());
    return app ? app->ActiveDocumentView() : nullptr;
}

HUDGizmo* hudActiveHud()
{
    StudioView* view = hudActiveView();
    // Also null when the view's HUD is not made yet or is of another class, so callers must test
    // the result.
    return view ? qobject_cast<HUDGizmo*>(view->HUD()) : nullptr;
}

// The HUD a movie's report is about: the one playing the raising movie (every
// view has its own HUD, each may load the same panel); a report that no movie
// raised (a script, the automation) goes to the active view's HUD.
HUDGizmo* hudReportingHud()
{
    if (FlarexMovie* source = FlarexMovie::commandSource()) {
        for (HUDGizmo* hud : hudLiveHuds())
            if (hud->Movie() == source)
                return hud;
        // No fallback to the active view here: the report of a movie that no listed HUD plays
        // would otherwise act on another view's panels.
        return nullptr;
    }
    if (HUDGizmo* active = hudActiveHud())
        return active;
    return hudNewest();
}

// The storyboards the player works on: those of the main window's document.
TimelineModelQt* hudTimeline()
{
    // Looked up on each call and not kept, so the storyboard commands follow the main window when
    // its document changes.
    StudioDoc* doc = StudioMainWindow::GetDoc();
    return doc ? doc->GetTimeline() : nullptr;
}

SearchManager* hudSearcher()
{
    auto* app = dynamic_cast<StudioApp*>(KvonApplication::Instance());
    return app ? app->Searcher() : nullptr;
}

// Argument `index` of a command: commands come as arrays; a single value
// stands for the first argument.
const Dom& hudArgument(const Dom& arguments, size_t index)
{
    // Returned by reference, so it has to outlive the call.
    static const Dom none;
    // For ["a", "b"], index 1 gives "b" and index 2 the empty value. A bare "a" gives itself for
    // index 0 and the empty value for higher ones.
    if (arguments.isArray())
        return index < arguments.size() ? arguments[index] : none;
    return index == 0 ? arguments : none;
}

// A missing or non-text argument becomes an empty string, so handlers can read their arguments
// without checking the count or type first.
std::string hudText(const Dom& arguments, size_t index)
{
    const Dom& value = hudArgument(arguments, index);
    return value.isString() ? value.asString() : std::string();
}

Dom hudUtf8(const QString& text)
{
    return Dom(text.toUtf8().toStdString());
}

// Empty when there is no application, no settings store or no value under the key; the movie is
// then sent an empty string.
QString hudSetting(const char* key)
{
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    return settings ? settings->value(QLatin1String(key), QString()).toString() : QString();
}

void hudStoreSetting(const char* key, const QString& value)
{
    KvonApplication* app = KvonApplication::Instance();
    if (QSettings* settings = app ? app->UserSettings() : nullptr)
        settings->setValue(QLatin1String(key), value);
}

// The most-recently-used list that a content-browser category feeds.
const char* hudMruList(const std::string& category)
{
    static const std::pair<const char*, const char*> lists[] = {
        {"Girder", "Mru.BridgeGirderSection"},
        {"Abutment", "Mru.BridgeAbutmentSection"},
        {"Pier", "Mru.BridgePierSection"},
        {"Foundation", "Mru.BridgeFoundationSection"},
        {"InletOrAccessStructure", "Mru.PavementDrainageSection"},
        {"Deck", "Mru.BridgeDeckSection"},
        {"Decoration", "Mru.DecorationSection"},
        {"TunnelSegment", "Mru.TunnelSection"},
        {"BridgeTemplate", "Mru.BridgeTemplateName"},
    };
    // The match is exact, case included. An unknown category gives null, on which the caller
    // records nothing.
    for (const auto& entry : lists)
        if (category == entry.first)
            return entry.second;
    return nullptr;
}

} // namespace

HUDGizmo::HUDGizmo(StudioView* view, const std::wstring& moviePath)
    : HUDBaseGizmo(hudMainWindow(), view ? view->GetGC() : nullptr, moviePath)
    , m_view(view)
    , m_document(view ? dynamic_cast<StudioDoc*>(view->Document()) : nullptr)
{
    // Done before the movie is sent anything, because a movie's report is matched against this
    // list and a HUD not in it would miss its own.
    hudLiveHuds().push_back(this);

    // UpdateAssetCard uses the manager without a null test, so it has to exist from construction
    // on.
    m_assetCards = std::make_unique<AssetCardManager>();
    // The view was activated before its HUD existed.
    if (view && view->Document())
        m_assetCards->onDocumentActivated(view);

    AddSearchActions();
    AddContentBrowserActions();
    AddStoryboardActions();
    // Sends the first list itself, as the connections below tell of later changes. It must follow
    // AddStoryboardActions, whose provisional slider range it replaces.
    OnStoryboardsChanged();

    if (TimelineModelQt* timeline = m_document ? m_document->GetTimeline() : nullptr) {
        // storyboardsChanged covers additions, removals and loads.
        connect(timeline, &TimelineModelQt::storyboardsChanged, this, &HUDGizmo::OnStoryboardsChanged);
        connect(timeline, &TimelineModelQt::currentStoryboardChanged, this, &HUDGizmo::OnStoryboardsChanged);
        connect(timeline, &TimelineModelQt::playChanged, this, &HUDGizmo::OnPlayChanged);
    }

    CallActionScript("SetPanelGeometries", hudUtf8(hudSetting(kHudPanelGeometriesKey)));
    // Registered before the widget state is sent, so that if this state makes the movie load
    // panels, their reports find a handler.
    if (KvonApplication* app = KvonApplication::Instance())
        app->CmdHandler().AddHandler("HUD_PanelLoaded", [](const Dom& arguments) {
            if (HUDGizmo* hud = hudReportingHud())
                hud->runPanelLoaded(hudText(arguments, 0));
        });
    CallActionScript("SetWidgetState", hudUtf8(hudSetting(kHudWidgetStateKey)));
}

HUDGizmo::~HUDGizmo()
{
    // The layout is asked for while the HUD is still in the live list, so a report raised during
    // these calls can still find it.
    Dom answer;
    CallActionScript("GetPanelGeometries", Dom::Array(), &answer);
    hudStoreSetting(kHudPanelGeometriesKey, QString::fromStdString(answer.isString() ? answer.asString() : ""));
    CallActionScript("GetWidgetState", Dom::Array(), &answer);
    hudStoreSetting(kHudWidgetStateKey, QString::fromStdString(answer.isString() ? answer.asString() : ""));

    std::vector<HUDGizmo*>& huds = hudLiveHuds();
    // Without this, a handler that runs later would find a dangling pointer in the list.
    huds.erase(std::remove(huds.begin(), huds.end(), this), huds.end());
}

void HUDGizmo::UpdateAssetCard(bool show)
{
    m_assetCards->updateAssetCards(show);
}

void HUDGizmo::AddSearchActions()
{
    // QT_TR_NOOP marks the labels and tooltips for translation but leaves them as they are; tr in
    // the loop looks them up when the command is added.
    const struct {
        const char* id;
        const char* label;
        const char* tooltip;
    } commands[] = {
        {"ID_Search_Start", QT_TR_NOOP("Search"), QT_TR_NOOP("Search keyword.")},
        {"ID_Search_Category_Change", QT_TR_NOOP("Category"), QT_TR_NOOP("Choose search category.")},
        {"ID_Select_ResultItem", QT_TR_NOOP("Select"), QT_TR_NOOP("Select one result item.")},
        {"ID_Zoom_ResultItem", QT_TR_NOOP("Zoom"), QT_TR_NOOP("Zoom one result item.")},
    };
    for (const auto& command : commands)
        Marshal_AddCommand(tr(command.id), tr(command.label), tr(command.tooltip), QString(), true, false, true, 0);

    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    CmdDispatch& dispatch = app->CmdHandler();
    dispatch.AddHandler("ID_Search_Start", [](const Dom& arguments) {
        SearchManager* searcher = hudSearcher();
        if (!searcher)
            return;
        const QString keyword = QString::fromStdString(hudText(arguments, 0));
        // The lambda holds its own copy of the keyword, so the search does not depend on the
        // command's arguments.
        WatchFunc::exec([searcher, keyword] { searcher->Search(keyword); }, tr("Searching..."),
                        WatchFunc::AllowUserInput, true);
    });
    dispatch.AddHandler("ID_Search_Category_Change", [](const Dom& arguments) {
        if (SearchManager* searcher = hudSearcher())
            searcher->SetCategory(QString::fromStdString(hudText(arguments, 0)).toStdWString().c_str());
    });
    dispatch.AddHandler("ID_Select_ResultItem", [](const Dom& arguments) {
        if (SearchManager* searcher = hudSearcher())
            searcher->SelectResultItem(ParseResultKey(hudText(arguments, 0)));
    });
    dispatch.AddHandler("ID_Zoom_ResultItem", [](const Dom& arguments) {
        SearchManager* searcher = hudSearcher();
        if (!searcher)
            return;
        // The selection has to come first, since the zoom below goes to whatever is selected at
        // that moment.
        searcher->SelectResultItem(ParseResultKey(hudText(arguments, 0)));
        if (StudioView* view = hudActiveView())
            view->ZoomToSelection();
    });
    // Argument 0 is the result's key and argument 1 a number, taken as 0 when it is missing.
    dispatch.AddHandler("ID_Update_SearchResultHint", [](const Dom& arguments) {
        if (SearchManager* searcher = hudSearcher())
            searcher->UpdateResultWindow(ParseResultKey(hudText(arguments, 0)),
                                         static_cast<int>(hudArgument(arguments, 1).asInt(0)));
    });
}

void HUDGizmo::AddContentBrowserActions()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    CmdDispatch& dispatch = app->CmdHandler();
    dispatch.AddHandler("ID_CLOSE_CONTENT_BROWSER", [](const Dom&) {
        if (HUDGizmo* hud = hudActiveHud())
            hud->TogglePanel(QString::fromLatin1(PANEL_CONTENT_BROWSER), false, 200, 200);
    });
    dispatch.AddHandler("ID_CONTENT_ITEM_FILTER_SELECTED", [](const Dom& arguments) {
        KvonApplication* application = KvonApplication::Instance();
        // Argument 0 is the category and argument 1 the entry to record: ["Pier", "P1"] puts P1 on
        // "Mru.BridgePierSection".
        const char* list = hudMruList(hudText(arguments, 0));
        if (!application || !list)
            return;
        application->UpdateMRUList(QLatin1String(list), QString::fromStdString(hudText(arguments, 1)), 10, false);
    });
    dispatch.AddHandler("ID_CONTENT_ITEM_SELECTED", [](const Dom& arguments) {
        // Both branches below signal the active view's document, so without one the pick is
        // dropped before it reaches the draw tool.
        StudioView* view = hudActiveView();
        KvonDocument* doc = view ? view->Document() : nullptr;
        if (!doc)
            return;
        const std::string type = hudText(arguments, 0);
        const std::string name = hudText(arguments, 1);
        // Style or part alike, the pick becomes the current draw tool's style.
        if (DrawToolManager* tools = view->DrawToolMan())
            tools->setActiveToolDrawStyle(QString::fromStdString(name).toStdWString().c_str());
        // A style is announced by the HUD and by the document; a part is set active in the movie
        // and announced by the document. A pick of another type has reached the draw tool above
        // but raises no signal.
        if (type == kHudContentStyle) {
            if (HUDGizmo* hud = hudReportingHud())
                Q_EMIT hud->StyleSelected(QString::fromStdString(name).toStdWString());
            Q_EMIT doc->StyleClicked(name);
        } else if (type == kHudContentLibraryPart) {
            if (HUDGizmo* hud = qobject_cast<HUDGizmo*>(view->HUD()))
                hud->CallActionScript("SetActiveStyle", Dom(name));
            Q_EMIT doc->PartClicked(name);
        }
    });
    dispatch.AddHandler("ID_CONTENT_ITEM_DOUBLE_CLICKED", [](const Dom& arguments) {
        StudioView* view = hudActiveView();
        KvonDocument* doc = view ? view->Document() : nullptr;
        if (!doc)
            return;
        const std::string type = hudText(arguments, 0);
        const std::string name = hudText(arguments, 1);
        // Unlike a single pick, an unknown type stops here, before the movie is told, so the else
        // branch below can only mean a part.
        if (type != kHudContentStyle && type != kHudContentLibraryPart)
            return;
        if (HUDGizmo* hud = qobject_cast<HUDGizmo*>(view->HUD()))
            hud->CallActionScript("EmitDoubleClickedStyle", Dom(name));
        if (type == kHudContentStyle)
            Q_EMIT doc->SelectedStyleChanged(name);
        else
            Q_EMIT doc->SelectedPartChanged(name);
    });
}

void HUDGizmo::AddStoryboardActions()
{
    Marshal_AddCommand(QStringLiteral("ID_Storyboard_Change"), QStringLiteral("Change Storyboard"),
                       tr("Change the current Storyboard"), QString(), false, false, true, 0);
    Marshal_AddCommand(QStringLiteral("ID_Storyboard_Play"), QStringLiteral("Play Storyboard"),
                       tr("Play/Pause the current Storyboard"), QString(), false, false, true, 0);
    // The range 0 to 100 with value 50 is provisional: OnStoryboardsChanged adds the control again
    // under the same id, with the current storyboard's duration and play time.
    Marshal_AddNumericControl(QStringLiteral("ID_Storyboard_Control"), QString(), QString(), 0, 100, 50, 0);

    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    CmdDispatch& dispatch = app->CmdHandler();
    dispatch.AddHandler("ID_Storyboard_Change", [](const Dom& arguments) {
        TimelineModelQt* timeline = hudTimeline();
        // Null for a missing timeline too, so the single test below covers both pointers.
        StoryboardQt* storyboard = timeline ? timeline->getStoryboardByName(hudText(arguments, 0)) : nullptr;
        if (storyboard)
            timeline->setCurrentStoryboard(storyboard->id);
    });
    dispatch.AddHandler("ID_Storyboard_Play", [](const Dom&) {
        TimelineModelQt* timeline = hudTimeline();
        StoryboardQt* storyboard = timeline ? timeline->currentStoryboard() : nullptr;
        if (!storyboard)
            return;
        // One command does both, depending on the state at that moment. The button is not updated
        // here; OnPlayChanged does that when the timeline reports the change.
        if (storyboard->isPlaying())
            storyboard->stopHere();
        else
            storyboard->play();
    });
    dispatch.AddHandler("ID_Storyboard_Control", [](const Dom& arguments) {
        TimelineModelQt* timeline = hudTimeline();
        StoryboardQt* storyboard = timeline ? timeline->currentStoryboard() : nullptr;
        const Dom& time = hudArgument(arguments, 0);
        // Without the number test, a missing or text argument would be read as 0.0 and send the
        // storyboard back to time zero.
        if (!storyboard || !time.isNumber())
            return;
        // A running storyboard is stopped, moved and started again, so it plays on from the new
        // time; one that stands still is moved and stays still.
        if (storyboard->isPlaying()) {
            storyboard->stopHere();
            storyboard->setPlayTime(time.asDouble(0.0));
            storyboard->play();
        } else {
            storyboard->setPlayTime(time.asDouble(0.0));
        }
    });
}

void HUDGizmo::runPanelLoaded(const std::string& panel)
{
    // A panel with no callback waiting is ignored, so panels that were loaded without one may be
    // reported too.
    const auto found = m_panelLoaded.find(panel);
    if (found == m_panelLoaded.end())
        return;
    // Out of the map first: the callback may load the panel again.
    const std::function<void()> callback = std::move(found->second);
    // The erase invalidates the iterator, so the callback runs from the local copy. It also makes
    // the callback run once per request.
    m_panelLoaded.erase(found);
    callback();
}

void HUDGizmo::TogglePanel(const QString& panel, bool show, int a, int b)
{
    if (panel.isEmpty())
        return;
    // The movie function gets its arguments by position: panel, show, a, b. LoadPanel and
    // SwitchPanelVisibility send the same without show.
    Dom args = Dom::Array();
    args.append(hudUtf8(panel));
    args.append(show);
    args.append(a);
    args.append(b);
    CallActionScript("TogglePanel", args);
}

void HUDGizmo::LoadPanel(const QString& panel, int a, int b, std::function<void()> onLoaded)
{
    if (panel.isEmpty())
        return;
    // Stored before the call, because the movie may report the panel while LoadPanel is still
    // running. A second load before that report replaces the waiting callback; a load without a
    // callback leaves it in place.
    if (onLoaded)
        m_panelLoaded[panel.toStdString()] = std::move(onLoaded);
    Dom args = Dom::Array();
    args.append(hudUtf8(panel));
    args.append(a);
    args.append(b);
    CallActionScript("LoadPanel", args);
}

bool HUDGizmo::IsPanel(const QString& panel)
{
    Dom answer;
    // A call that fails counts as "not a panel", just like an answer of false.
    return CallActionScript("IsPanel", hudUtf8(panel), &answer) && answer.asBool(false);
}

void HUDGizmo::SwitchPanelVisibility(const QString& panel, int a, int b)
{
    if (panel.isEmpty())
        return;
    Dom args = Dom::Array();
    args.append(hudUtf8(panel));
    args.append(a);
    args.append(b);
    CallActionScript("SwitchPanelVisibility", args);
}

void HUDGizmo::CallPanelFunction(const QString& panel, const QString& function, const Dom& arguments)
{
    // Asks the movie on every call, so a name it does not know ends as a warning in the log and
    // not as a call into nowhere.
    if (!IsPanel(panel)) {
        KVON_LOG(Log::Warning, "unknown panel: " << panel.toStdString());
        return;
    }
    callWidgetFunction(panel, function, arguments);
}

void HUDGizmo::UpdateSearchResults(const std::vector<SearchResultItemInfo>& items)
{
    Dom args = Dom::Array();
    // The results go out as one flat array with six values per item, so the third item starts at
    // index 12. The number and order of these lines are therefore part of the agreement with the
    // movie. With no items an empty array is still sent.
    for (const SearchResultItemInfo& item : items) {
        args.append(item.featureId);
        args.append(QString::fromStdWString(item.name).toStdString());
        args.append(QString::fromStdWString(item.description).toStdString());
        args.append(static_cast<int>(item.classId));
        args.append(QString::fromStdWString(item.className).toStdString());
        args.append(QString::fromStdWString(item.iconPath).toStdString());
    }
    CallActionScript("SetSearchResults", args);
}

void HUDGizmo::UpdateSearchSummary(const std::wstring& summary)
{
    CallActionScript("SetSearchSummary", Dom(QString::fromStdWString(summary).toStdString()));
}

void HUDGizmo::UpdateSearchCategoryList(const std::string& current, const std::vector<std::string>& categories)
{
    Dom args = Dom::Array();
    // The current category goes first and is then repeated in its own place: "Roads" with All and
    // Roads gives Roads, All, Roads.
    args.append(current);
    for (const std::string& category : categories)
        args.append(category);
    CallActionScript("UpdateSearchCategoryList", args);
}

void HUDGizmo::UpdateProposalList(const std::string& current, const std::vector<std::string>& proposals)
{
    Dom list = Dom::Array();
    for (const std::string& name : proposals) {
        const QString label = QString::fromStdString(name);
        Dom entry = Dom::Object();
        entry["label"] = name;
        entry["tooltip"] = tr("Switch to proposal %1").arg(label).toStdString();
        entry["tooltipDeleteButton"] = tr("Delete proposal %1").arg(label).toStdString();
        // Decided by comparing names, so no entry is active when the current name is not among the
        // proposals.
        entry["active"] = name == current;
        list.append(entry);
    }
    // The whole list travels as one string of JSON text, unlike the flat arrays of the search
    // calls.
    CallActionScript("UpdateProposalsList", Dom(list.ToJson("\t", "\r\n")));
}

void HUDGizmo::SyncUI()
{
    // Not forced, so repeated calls send nothing while the visibility is the same as last sent.
    OnNadrixChanged(false);
}

void HUDGizmo::OnNadrixChanged(bool forceUpdate)
{
    // A HUD without a view counts as not showing it. m_nadrixShown holds the value last sent;
    // forceUpdate sends the value even if it equals that.
    const bool visible = m_view && m_view->isNadrixVisible();
    if (!forceUpdate && visible == m_nadrixShown)
        return;
    m_nadrixShown = visible;
    setCommandState("action_View_ShowNadrix", Dom(visible));
}

// Runs when the list, the current storyboard, or that storyboard's properties or duration change,
// and sends the whole list again each time. Without a timeline nothing is sent.
void HUDGizmo::OnStoryboardsChanged()
{
    TimelineModelQt* timeline = m_document ? m_document->GetTimeline() : nullptr;
    if (!timeline)
        return;
    StoryboardQt* current = timeline->currentStoryboard();
    // Connecting on every run would pile up duplicate connections, and one change would then run
    // this method several times over.
    if (current != m_trackedStoryboard) {
        // Drops the former storyboard's signals, or its play time would go on moving the slider.
        if (m_trackedStoryboard)
            disconnect(m_trackedStoryboard, nullptr, this, nullptr);
        m_trackedStoryboard = current;
        if (current) {
            connect(current, &StoryboardQt::propertyChanged, this, &HUDGizmo::OnStoryboardsChanged);
            connect(current, &StoryboardQt::durationChanged, this, &HUDGizmo::OnStoryboardsChanged);
            connect(current, &StoryboardQt::playTimeChanged, this, &HUDGizmo::OnStoryboardPlayTimeChanged);
        }
    }
    // The current storyboard first (with the slider over its duration),
    // then every storyboard in the timeline's order.
    Dom names = Dom::Array();
    if (m_trackedStoryboard) {
        Marshal_AddNumericControl(QStringLiteral("ID_Storyboard_Control"), QString(), QString(), 0,
                                  m_trackedStoryboard->duration(), m_trackedStoryboard->playTime(), 0);
        // With B current among A, B and C, the movie gets B, A, B, C.
        names.append(m_trackedStoryboard->name);
    }
    for (const std::string& name : timeline->getStoryboardNames())
        names.append(name);
    CallActionScript("UpdateStoryboards", names);
}

void HUDGizmo::OnPlayChanged(bool play)
{
    // Driven by the timeline and not by the play command, so the button also follows a storyboard
    // that is started or stopped by other means.
    setCommandState("ID_Storyboard_Play", Dom(play));
}

void HUDGizmo::OnStoryboardPlayTimeChanged(double time)
{
    // Sends the slider's value alone, so playing does not resend the storyboard list at each step.
    setCommandState("ID_Storyboard_Control", Dom(time));
}

// Splits the key at its first colon: "12:345" gives class 12 and feature 345, "12" gives class 12
// and feature 0, and "x:5" gives class 0 and feature 5. An empty key gives a default ObjectInfo.
ObjectInfo HUDGizmo::ParseResultKey(const std::string& key)
{
    if (key.empty())
        return ObjectInfo();
    const QString text = QString::fromStdString(key);
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString classPart = colon < 0 ? text : text.left(colon);
    const QString featurePart = colon < 0 ? QString() : text.mid(colon + 1);
    bool ok = false;
    const qlonglong classValue = classPart.toLongLong(&ok, 10);
    // Has to come before the next conversion, which overwrites ok. The value is cut to 16 bits, so
    // 65537 becomes class 1.
    const ClassID classId = static_cast<ClassID>(static_cast<uint16_t>(ok ? classValue : 0));
    const int featureId = featurePart.toInt(&ok, 10);
    return ObjectInfo(classId, ok ? featureId : 0);
}

} // namespace kvon
