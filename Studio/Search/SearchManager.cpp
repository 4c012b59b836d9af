/*
 * Turns the words of a query into git grep arguments, reads the matching rows into result items,
 * and shows them as a selection, bubbles, a result list and a summary text. Search greps on its
 * calling thread, stores the first results and the count under m_mutex, then crosses to the main
 * thread twice: for the selection, and through OnSearchResultsUpdated for
 * UpdateSearchResultInCanvas. UpdateResultWindow later just slides the window; the timer's Update
 * notices the difference and moves the bubbles. The hint is tied to one document, so activating or
 * closing a document drops it. m_mutex is not recursive: release it before calling a method that
 * locks it or waiting for the main thread.
 */
#include "SearchManager.h"

#include <Studio/AnalysisCard/BubbleGizmoCreator.h>
#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/Search/SearchResultHint.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Utils/AssetUtil.h>
#include <Framework/Utils/SchemaTranslator.h>
#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_Git/GitGrepSearcher.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QThread>
#include <QTimer>

#include <algorithm>

namespace kvon {

namespace {

// Null when there is no application or it is not a StudioApp. The helpers below pass that null on,
// so their callers test just the final pointer.
StudioApp* searchApp()
{
    return dynamic_cast<StudioApp*>(KvonApplication::Instance());
}

StudioMainWindow* searchMainWindow()
{
    StudioApp* app = searchApp();
    return app ? app->MainWindow() : nullptr;
}

// The main window's document (StudioMainWindow::GetDoc).
KvonDocument* searchDocument()
{
    StudioMainWindow* window = searchMainWindow();
    KvonView* view = window ? window->ActiveDocumentView() : nullptr;
    return view ? view->Document() : nullptr;
}

Database* searchDatabase()
{
    StudioApp* app = searchApp();
    return app ? app->GetActiveModelDb() : nullptr;
}

// Null also when the view's HUD object is of another class, because of the qobject_cast.
HUDGizmo* searchHud()
{
    StudioApp* app = searchApp();
    StudioView* view = app ? app->ActiveDocumentView() : nullptr;
    return view ? qobject_cast<HUDGizmo*>(view->HUD()) : nullptr;
}

// StudioMainWindow::OnSelectionChanged, a protected slot of the window.
void searchTellSelectionChanged()
{
    // Invoking the slot by name gets round its protected access, but the compiler does not check
    // the string: renaming the slot would break this at run time. The direct connection runs the
    // slot before this function returns.
    if (StudioMainWindow* mainWindow = searchMainWindow())
        QMetaObject::invokeMethod(mainWindow, "OnSelectionChanged", Qt::DirectConnection);
}

// One result picked is worked on as a click picks it: the edit tool back
// where editing is the view's default (the search took it away), and a
// road's design made the active road, as a click on the road makes it, so
// that its stack shows the sections of an active road (a component road's
// Geometry). What to select: a design road by its design, as the active road
// is; anything else as it is.
ObjectInfo searchPickAsAClick(KvonDocument& doc, const ObjectInfo& object)
{
    StudioApp* app = searchApp();
    StudioView* view = app ? app->ActiveDocumentView() : nullptr;
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    // While some other tool is active, editing stays as it is, so a pick in the result list does
    // not interrupt that tool.
    if (tools && tools->DefaultToolActive() && view->defaultInteractionMode() == 1)
        view->enableEditing(true);
    const Database* db = doc.Model() ? doc.Model()->Db() : nullptr;
    ObjectInfo definition;
    // Objects that are not roads, and roads without an associated design, are returned unchanged
    // and no road is activated. On success the call has filled `definition`.
    if (!db || db->GetClassType(object.classID()) != ClassType_Road
        || !TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, object, definition))
        return object;
    // The design's road is activated even when the line below goes on to return the object itself.
    if (AppLayer::InteractionContext* context = doc.GetInteractionContext())
        context->activateRoadModel(db, definition.classFeatureID(), false);
    return TransportationModelUtilities::IsAConstrainedDefinitionForARoad(db, definition.classFeatureID()) ? definition
                                                                                                         : object;
}

// Runs `work` on the object's (the main) thread and waits for it. The main
// thread must be processing events meanwhile, as the search's progress
// wrapper does.
template <typename Work>
void searchOnMainThread(QObject* context, Work work)
{
    // A blocking queued call to the current thread would wait for itself for ever, so on the main
    // thread the work is called directly. In both branches it has finished on return, which lets
    // callers capture their locals by reference.
    if (QThread::currentThread() == context->thread())
        work();
    else
        QMetaObject::invokeMethod(context, std::move(work), Qt::BlockingQueuedConnection);
}

// The local frame of the bubbles: at the centre of the features' extent.
std::shared_ptr<LocalCS> searchBubbleFrame(const api::SelectionSet& selection, const Database& db)
{
    // An extent from (100, 200) to (300, 600) gives the centre (200, 400, 0). An invalid extent,
    // such as that of features without geometry, leaves the origin.
    const BBox2d extent = selection.queryExtent();
    Vec3d centre(0.0, 0.0, 0.0);
    if (extent.isValid())
        centre = Vec3d((extent.min.x + extent.max.x) / 2.0, (extent.min.y + extent.max.y) / 2.0, 0.0);
    const std::shared_ptr<SRSTransform> toLL = SRSTransform::Create(db.GetCoordinateSystem(), SRSCoordSys::LL84());
    // The centre is converted in place, first to longitude and latitude and then to geocentric
    // coordinates, which is the input the frame is initialised with. Without a transform, or when
    // it fails, the world-axes frame below is used.
    if (toLL && toLL->TransformPoints(&centre.x, &centre.y, &centre.z, 1)) {
        GlobeMath::LL2Geocentric(centre);
        auto frame = std::make_shared<LocalCS>();
        frame->initialize(centre);
        return frame;
    }
    // A model without a place on the earth is shown in its own coordinates.
    auto frame = std::make_shared<LocalCS>(LocalCS::Axes::World);
    frame->initialize(centre);
    return frame;
}

} // namespace

// The ranges depend on the order of the ClassType enumerators: a type inserted between the bounds
// becomes searchable without a change here. The lower bound ClassType_Unlisted217 is itself
// excluded, while the other range bounds are included. BuildGrepArguments and SetCategory both ask
// this function, so a category that can be chosen is also one that an unrestricted search covers.
bool IsSearchableClass(ClassType type)
{
    if (type >= ClassType_Water && type <= ClassType_PipeConnector)
        return true;
    if (type == ClassType_PointOfInterest || type == ClassType_Intersection || type == ClassType_LandArea)
        return true;
    if (type > ClassType_Unlisted217 && type <= ClassType_FeatureRangeLast)
        return true;
    return type == ClassType_DrainageBasin || type == ClassType_BuildingPad;
}

SearchManager::SearchManager() : m_timer(std::make_shared<QTimer>())
{
    // The timer is set up but not started; SetPanelVisible runs it while the panel is shown.
    m_timer->setInterval(UpdateInterval);
    m_timer->setSingleShot(false);
    connect(m_timer.get(), &QTimer::timeout, this, &SearchManager::Update);
    if (KvonApplication* app = KvonApplication::Instance()) {
        m_connections.push_back(
            connect(app, &KvonApplication::DocumentClosing, this, &SearchManager::OnDocumentClosing));
        m_connections.push_back(
            connect(app, &KvonApplication::DocumentActivated, this, &SearchManager::OnDocumentActivated));
    }
    // Handled on the main thread while the emitting search thread waits (a
    // blocking queued connection that also works when emitted on the main
    // thread itself).
    m_connections.push_back(connect(
        this, &SearchManager::OnSearchResultsUpdated, this,
        [this](const std::vector<SearchResultItemInfo>& results) {
            searchOnMainThread(this, [this, &results] { UpdateSearchResultInCanvas(results); });
        },
        Qt::DirectConnection));
}

// The connections are cut first, because QObject's own destructor would cut them only after the
// members that the slots use have been destroyed. The hint goes next and takes its bubbles with
// it.
SearchManager::~SearchManager()
{
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_hint.reset();
    m_timer.reset();
}

QString SearchManager::BuildGrepArguments(const QString& keywords)
{
    // A text wholly in double quotes is passed on as it stands, without the split into words and
    // without class paths. The length test keeps a single quote character from counting as both
    // the opening and the closing one.
    if (keywords.size() >= 2 && keywords.startsWith(QLatin1Char('"')) && keywords.endsWith(QLatin1Char('"')))
        return keywords;

    // Any one word is enough for a match: the text road bridge becomes -e "road" --or -e "bridge",
    // followed by one exploded path per category.
    const QStringList pieces = keywords.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    QString arguments;
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            arguments += QLatin1Char(' ');
        arguments += (i == 0 ? QStringLiteral("-e \"%1\"") : QStringLiteral("--or -e \"%1\"")).arg(pieces[i]);
    }

    std::lock_guard<std::mutex> lock(m_mutex);
    // The filled list stays in m_categories, so later searches reuse it until SetCategory or
    // showing the panel clears it. Without a database it stays empty and the next search tries
    // again.
    if (m_categories.empty()) {
        if (const Database* db = searchDatabase()) {
            for (ClassID id : db->GetAllClassIDs())
                if (IsSearchableClass(db->GetClassType(id)))
                    m_categories.push_back(db->GetDBClassName(id));
        }
    }
    for (const std::wstring& name : m_categories)
        arguments += QStringLiteral(" exploded\\%1").arg(QString::fromStdWString(name));
    return arguments;
}

void SearchManager::Search(const QString& keywords)
{
    if (keywords.isEmpty())
        return;

    const QString arguments = BuildGrepArguments(keywords);
    Database* db = searchDatabase();
    std::vector<fdo::Row> rows;
    // Without a database `rows` stays empty, so the loop below never reaches its uses of `db`. A
    // failed grep is logged and the search goes on with whatever rows it has, so the panel is
    // still updated.
    if (db) {
        GitGrepSearcher searcher(db->FilesPath());
        if (!searcher.Grep(arguments.toStdWString(), rows))
            KVON_LOG(Log::Warning, "search failed: " << searcher.lastError());
    }

    std::vector<SearchResultItemInfo> results;
    results.reserve(rows.size());
    for (const fdo::Row& row : rows) {
        SearchResultItemInfo item;
        const std::wstring& table = row.Def().Name();
        const ClassID classId = db->GetClassID(table);
        item.classId = static_cast<uint16_t>(classId);
        const fdo::Value& name = row.Get(L"NAME");
        item.name = name.IsString() ? name.AsString() : std::wstring();
        const fdo::Value& description = row.Get(L"DESCRIPTION");
        item.description = description.IsString() ? description.AsString() : std::wstring();
        const fdo::Value& id = row.Get(L"ID");
        // A missing ID becomes -1, which marks the result as unusable further down. It stays in
        // `results` but gets no selection, slot or count.
        item.featureId = id.IsNull() ? -1 : id.AsInt64();
        item.className = table;
        item.iconPath =
            (QStringLiteral("img://qrc") + AssetUtil::GetDefaultIconPath(db->GetClassType(classId)).mid(1))
                .toStdWString();
        results.push_back(std::move(item));
    }

    std::vector<ClassFeatureID> found;
    {
        // The lock ends with this block, before the calls that wait for the main thread. If it
        // were still held there, a timer tick waiting in Update for the mutex would block the main
        // thread, and both threads would wait for each other.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_resultWindow.clear();
        m_resultCount = 0;
        for (const SearchResultItemInfo& item : results) {
            if (item.classId == 0xffff || item.featureId == -1)
                continue;
            const ClassFeatureID id(static_cast<ClassID>(item.classId), item.featureId);
            found.push_back(id);
            // Seven usable results fill the slots 1 to 5 and leave the count at 7. Unusable
            // results are skipped before counting, so the positions have no gaps.
            if (m_resultCount < MaxResultWindow)
                m_resultWindow.push_back({m_resultCount + 1, id});
            ++m_resultCount;
        }
    }

    // The selection and the tools notify widgets: change them on the main thread.
    searchOnMainThread(this, [&found] {
        // With nothing found the old selection is still cleared, because `found` is then empty and
        // adds nothing.
        KvonDocument* doc = searchDocument();
        std::shared_ptr<SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
        if (selection)
            selection->clear(-1);
        if (StudioApp* app = searchApp())
            if (StudioView* view = app->ActiveDocumentView())
                view->enableEditing(false);
        if (selection)
            selection->combineFeatures(api::SelectionSet::Add, found);
    });

    // The connection made in the constructor is direct, so this line returns after the canvas and
    // the panel have been updated; `results` therefore outlives its use there.
    Q_EMIT OnSearchResultsUpdated(results);
}

void SearchManager::UpdateSearchResultInCanvas(const std::vector<SearchResultItemInfo>& results)
{
    std::vector<ClassFeatureID> window;
    {
        // The ids are copied so that the lock is free again before Update and UpdateSummary, which
        // both take it.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const ResultSlot& slot : m_resultWindow)
            window.push_back(slot.id);
    }
    if (!window.empty()) {
        // The hint is made by the first search that has results, and again after a document change
        // has reset it. Its local frame comes from the results in the window at that moment and is
        // kept for later windows. If the database, view or main window is missing, there are no
        // bubbles, but the summary and the list are still updated.
        if (!m_hint) {
            StudioApp* app = searchApp();
            Database* db = searchDatabase();
            StudioView* view = app ? app->ActiveDocumentView() : nullptr;
            StudioMainWindow* mainWindow = searchMainWindow();
            if (db && view && mainWindow) {
                api::SelectionSet shown(db);
                shown.combineFeatures(api::SelectionSet::Add, window);
                auto creator = std::make_shared<BubbleGizmoCreator>(view->GetGC(), searchBubbleFrame(shown, *db),
                                                                    L"POI/SearchBubble_Red.sff",
                                                                    L"3D Model/POI/3DMarker_Blue");
                m_hint = std::make_unique<SearchResultHint>(db, mainWindow->ActiveDocumentView());
                m_hint->SetGizmoCreator(std::move(creator));
            }
        }
        Update();
    }
    UpdateSummary();
    if (HUDGizmo* hud = searchHud())
        hud->UpdateSearchResults(results);
    searchTellSelectionChanged();
}

// The text is composed under the lock and handed to the HUD after it. With slots 1 to 5 and a
// count of 7 it reads "Search Result: 1-5 out of 7". A single result has its own wording instead
// of a range.
void SearchManager::UpdateSummary()
{
    QString text;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_resultCount == 0)
            text = tr("Search Result: 0 feature found");
        else if (m_resultCount == 1)
            text = tr("Search Result: 1 out of 1");
        else if (!m_resultWindow.empty())
            text = tr("Search Result: %0-%1 out of %2")
                       .replace(QLatin1String("%0"), QString::number(m_resultWindow.front().index))
                       .replace(QLatin1String("%1"), QString::number(m_resultWindow.back().index))
                       .replace(QLatin1String("%2"), QString::number(m_resultCount));
    }
    if (HUDGizmo* hud = searchHud())
        hud->UpdateSearchSummary(text.toStdWString());
}

void SearchManager::SetCategory(const wchar_t* displayName)
{
    const QString wanted = QString::fromWCharArray(displayName ? displayName : L"");
    std::lock_guard<std::mutex> lock(m_mutex);
    // Clearing comes first so that every early way out, and a name that matches no class, leaves
    // the list empty. BuildGrepArguments then fills it with all searchable classes.
    m_categories.clear();
    const Database* db = searchDatabase();
    if (!db || !db->GetSchemaInfo())
        return;
    for (ClassID id : db->GetAllClassIDs()) {
        if (!IsSearchableClass(db->GetClassType(id)))
            continue;
        const std::wstring className = db->GetDBClassName(id);
        const std::wstring display = db->GetSchemaInfo()->displayName(className);
        // The first class that matches wins; a second one with the same translated name would not
        // be searched.
        if (SchemaTranslator::Translate(display.c_str()).compare(wanted, Qt::CaseInsensitive) == 0) {
            m_categories.push_back(className);
            return;
        }
    }
}

void SearchManager::SelectResultItem(const ObjectInfo& object)
{
    KvonDocument* doc = searchDocument();
    std::shared_ptr<SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
    if (!selection)
        return;
    // `doc` cannot be null here, since the selection was obtained from it. An invalid object skips
    // the road handling and leads to an empty selection.
    const ObjectInfo picked = object.valid() ? searchPickAsAClick(*doc, object) : object;
    selection->clear(-1);
    // An invalid object (the panel's empty key) names no feature to add.
    if (picked.valid())
        selection->combineFeature(api::SelectionSet::Add, picked.classID(), picked.featureID());
    searchTellSelectionChanged();
}

// Keeps the slots in ascending order of index, which the tests against the first and last slot
// rely on. No bubble changes here: the next Update compares the window with the hint.
void SearchManager::UpdateResultWindow(const ObjectInfo& object, int index)
{
    if (!object.valid())
        return;
    const ResultSlot slot{index, object.classFeatureID()};
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_resultWindow.empty()) {
        m_resultWindow.push_back(slot);
        return;
    }
    for (const ResultSlot& s : m_resultWindow)
        if (s == slot)
            return;
    const int first = m_resultWindow.front().index;
    const int last = m_resultWindow.back().index;
    if (static_cast<int>(m_resultWindow.size()) >= MaxResultWindow) {
        // A full window drops the slot at the far end: 1 to 5 with index 6 becomes 2 to 6, and
        // index 1 then brings back 1 to 5.
        if (index > last) {
            m_resultWindow.pop_front();
            m_resultWindow.push_back(slot);
        } else if (index < first) {
            m_resultWindow.pop_back();
            m_resultWindow.push_front(slot);
        } else if (index > first && index < last) {
            // After a jump the window can have gaps. With 2, 3, 4, 5, 9 and index 6, slot 9 is
            // dropped, no remaining index is greater, and 6 is inserted at the end.
            m_resultWindow.pop_back();
            const auto at = std::find_if(m_resultWindow.begin(), m_resultWindow.end(),
                                         [index](const ResultSlot& s) { return s.index > index; });
            m_resultWindow.insert(at, slot);
        }
    } else {
        if (index > last)
            m_resultWindow.push_back(slot);
        else if (index < first)
            m_resultWindow.push_front(slot);
    }
}

// Showing and hiding both forget the results, so a reopened panel starts empty; showing also lifts
// the category restriction. The hint survives hiding without its bubbles, and the next search
// reuses it.
void SearchManager::SetPanelVisible(bool show)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_resultWindow.clear();
        m_resultCount = 0;
        if (show)
            m_categories.clear();
    }
    if (show) {
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        if (m_timer->isActive())
            m_timer->stop();
        if (m_hint)
            m_hint->Clean();
    }
}

void SearchManager::Update()
{
    if (!m_hint)
        return;
    std::vector<ClassFeatureID> window;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const ResultSlot& slot : m_resultWindow)
            window.push_back(slot.id);
    }
    // Features and order both count. When the bubbles already match the window, the tick ends here
    // and neither they nor the summary are touched.
    if (window != m_hint->GetSearchResult()) {
        m_hint->SetSearchResult(window);
        UpdateSummary();
    }
}

void SearchManager::ResetSearchResultHint()
{
    m_hint.reset();
}

// The hint was built with the database and view of the document active at that time, so it must
// not serve another one.
void SearchManager::OnDocumentActivated(KvonView*)
{
    ResetSearchResultHint();
}

void SearchManager::OnDocumentClosing(KvonDocument*)
{
    ResetSearchResultHint();
}

// Returns a copy made under the lock, so the caller can walk through it while a search rebuilds
// the window.
std::vector<SearchManager::ResultSlot> SearchManager::resultWindow() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<ResultSlot>(m_resultWindow.begin(), m_resultWindow.end());
}

int SearchManager::resultCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resultCount;
}

std::vector<std::wstring> SearchManager::categories() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_categories;
}

bool SearchManager::isUpdating() const
{
    return m_timer && m_timer->isActive();
}

} // namespace kvon
