/*
 * Implements the main window's shared behaviour around three pieces of state: the active view, the
 * command map and the main menu tree. SetActiveView moves the document's signal connections from
 * the old view to the new one, and the attribute table follows the active view's document.
 * AddCommand stores a definition by action name and hangs it into menu groups, RemoveCommand
 * undoes both, and FinalizeMainMenu then titles and sorts the groups from the constant tables.
 * Closing waits for tasks and progress to end before the settings are written. Several handlers
 * are empty hooks.
 */
#include "KvonMainWindow.h"

#include <Framework/ActionManager.h>
#include <Framework/CommandGroup.h>
#include <Framework/KvonAppSettings.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/ProgressDialogEx.h>
#include <Framework/SelectionSet.h>
#include <Framework/SelectorManager.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>
#include <Framework/Widgets/DataTable/DataTableModel.h>
#include <Framework/Widgets/ModelExplorerTree/AModelExplorerItem.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>
#include <Framework/Widgets/KvonWindowServices.h>

#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Platform/MainThread.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Platform/Tasks.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSettings>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace kvon {

namespace {

// Must stay equal to the "Sites" id in the tables below: CanPlaceUnderGroup compares untranslated
// ids, so a differing spelling would let the group past its check.
const QString kMainMenuSitesGroup = QStringLiteral("Sites");

struct MainMenuGroupText {
    // Serves both as the lookup key and as the source text of the title, so changing it affects
    // cmd_group properties, the configuration table and the translations together.
    const char* id;
    const char* icon;
    const char* tooltip;
    int color;
};

// Titles are the identifiers, translated.
const MainMenuGroupText kMainMenuGroups[] = {
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "General"), "flash/icon_main",
     QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Build, manage, and analyze your infrastructure model"), 0xEF5A21},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Roads"), "flash/icon_designRoad",
     QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Design, review and engineer roads"), 0x937741},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Structures"), "flash/icon_bridge",
     QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Design, review and engineer structures"), 0x5F4092},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Drainage"), "flash/icon_drainage",
     QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Design, review and engineer drainage"), 0x009990},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Sites"), "flash/icon_site_design",
     QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Design and analyze sites"), 0xEEA915},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Present"), "flash/icon_present",
     QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Create and conduct infrastructure design presentations"), 0xFFFFFF},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Settings & Utilities"), "flash/icon_tools",
     QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Settings and Utilities"), 0xFFFFFF},
};

// Has no tooltip, unlike the groups: a subgroup's tooltip depends on its group as well and is
// looked up in kMainMenuSubgroupTooltips.
struct MainMenuSubgroupText {
    const char* id;
    const char* icon;
};

const MainMenuSubgroupText kMainMenuSubgroups[] = {
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Create & Manage"), "flash/icon_create_and_manage"},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Select"), "flash/icon_pointer"},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Sketch"), "flash/icon_design"},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Analyze"), "flash/icon_analyze"},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Preliminary Analysis"), "flash/icon_analyze"},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Design"), "flash/icon_design"},
    {QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Review & Modify"), "flash/icon_review_and_modify"},
};

// Looked up in order, the first match winning; a null group matches any.
struct MainMenuSubgroupTooltip {
    const char* group;
    const char* subgroup;
    const char* tooltip;
};

// For ("Sites", "Design") the four null-group rows fail on the subgroup, the Roads, Structures and
// Drainage rows are skipped on the group, and the last row gives "Design sites". A pair without a
// row, such as ("General", "Design"), ends in the error log and an empty tooltip.
const MainMenuSubgroupTooltip kMainMenuSubgroupTooltips[] = {
    {nullptr, "Create & Manage", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Create and manage your model")},
    {nullptr, "Select", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Select model features")},
    {nullptr, "Sketch", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Create conceptual design features")},
    {nullptr, "Analyze", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Analyze your model")},
    {"Roads", "Preliminary Analysis",
     QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Perform analysis in preparation for roadway design")},
    {"Roads", "Design", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Design roadways")},
    {"Roads", "Review & Modify", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Review and modify roadway designs")},
    {"Structures", "Preliminary Analysis",
     QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Perform analysis on your structure designs")},
    {"Structures", "Design", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Design structures")},
    {"Structures", "Review & Modify",
     QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Review and modify structure designs")},
    {"Drainage", "Preliminary Analysis", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Analyze your model")},
    {"Drainage", "Design", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Design drainage")},
    {"Drainage", "Review & Modify", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Review and modify drainage designs")},
    {"Sites", "Preliminary Analysis", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Analyze site designs")},
    {"Sites", "Design", QT_TRANSLATE_NOOP("kvon::KvonMainWindow", "Design sites")},
};

// The fixed configuration of the main menu, applied in this order.
struct MainMenuGroupConfig {
    const char* group;
    // Empty when the row describes the group itself.
    const char* subgroup;
    // Compared among siblings, so the numbering starts again at 100 within each group.
    double order;
    // Used for rows that describe a group; ConfigCommandGroup ignores it for subgroups.
    bool isUtility;
};

// Each id here needs a row in kMainMenuGroups or kMainMenuSubgroups, and each subgroup pair one in
// the tooltip table. Otherwise FinalizeMainMenu logs errors and the entry shows its raw id without
// icon or tooltip.
const MainMenuGroupConfig kMainMenuConfig[] = {
    {"General", "", 0, false},
    {"Roads", "", 10, false},
    {"Structures", "", 20, false},
    {"Drainage", "", 30, false},
    {"Sites", "", 40, false},
    {"Present", "", 99, true},
    {"Settings & Utilities", "", 100, true},
    {"General", "Create & Manage", 100, false},
    {"General", "Select", 200, false},
    {"General", "Sketch", 300, false},
    {"General", "Analyze", 400, false},
    {"Roads", "Preliminary Analysis", 100, false},
    {"Roads", "Design", 200, false},
    {"Roads", "Review & Modify", 300, false},
    {"Structures", "Design", 100, false},
    {"Structures", "Review & Modify", 200, false},
    // Structures analyse after designing; the other groups analyse first.
    {"Structures", "Preliminary Analysis", 300, false},
    {"Drainage", "Preliminary Analysis", 100, false},
    {"Drainage", "Design", 200, false},
    {"Drainage", "Review & Modify", 300, false},
    {"Sites", "Design", 100, false},
    {"Sites", "Preliminary Analysis", 200, false},
};

// Matches the untranslated id exactly, case included. The result points into the constant table,
// so nobody frees it; null means an unknown id, and the callers log that and choose their own
// fallback.
const MainMenuGroupText* findMainMenuGroup(const QString& id)
{
    for (const MainMenuGroupText& group : kMainMenuGroups)
        if (id == QLatin1String(group.id))
            return &group;
    return nullptr;
}

const MainMenuSubgroupText* findMainMenuSubgroup(const QString& id)
{
    for (const MainMenuSubgroupText& subgroup : kMainMenuSubgroups)
        if (id == QLatin1String(subgroup.id))
            return &subgroup;
    return nullptr;
}

// Holds the progress registry's lock for one scan.
class MainWindowProgressLock {
public:
    MainWindowProgressLock() { Progress::LockProgressInfo(); }
    ~MainWindowProgressLock() { Progress::UnlockProgressInfo(); }
    // A copy would unlock the registry a second time when destroyed.
    MainWindowProgressLock(const MainWindowProgressLock&) = delete;
    MainWindowProgressLock& operator=(const MainWindowProgressLock&) = delete;
};

// Lets background tasks and their main-thread callbacks finish while the
// window waits in its close handler.
void mainWindowWaitStep()
{
    // The pause keeps the waiting loops from using a whole core. Events are processed afterwards,
    // so callbacks that tasks posted to the main thread in the meantime get their turn before the
    // caller checks its condition again.
    QThread::msleep(10);
    QCoreApplication::processEvents();
}

} // namespace

// The base notifier does nothing. There is no taskbar progress button on
// this platform, so the window keeps this one.
KvonMainWindow::ProgressNotificationSupport::~ProgressNotificationSupport() = default;

void KvonMainWindow::ProgressNotificationSupport::SetIndeterminate(WId) {}

void KvonMainWindow::ProgressNotificationSupport::SetProgress(WId, int, int) {}

void KvonMainWindow::ProgressNotificationSupport::Pause(WId) {}

void KvonMainWindow::ProgressNotificationSupport::Done(WId) {}

KvonMainWindow::KvonMainWindow()
    : QMainWindow(nullptr)
    , m_dragDropEventHandlers(this)
    , m_mainMenu(std::make_shared<CommandGroup>(QStringLiteral("main")))
    , m_progressNotifier(std::make_unique<ProgressNotificationSupport>())
{
    // Qt deletes the window after an accepted close, so it has to live on the heap and no one else
    // may delete it after that.
    setAttribute(Qt::WA_DeleteOnClose);

    if (FeatureToggles::isEnabled<FeatureToggles::UI>(0, false))
        uiplatform::styles::StyleSheetReader::ApplyStyle(this, L"AppStyle.qss", std::wstring(), nullptr);

    if (KvonApplication* app = KvonApplication::Instance())
        connect(app, &KvonApplication::Idle, this, &KvonMainWindow::Idle);

    setUnifiedTitleAndToolBarOnMac(true);
    setAcceptDrops(true);
    // The document and the model report progress and busy work through it.
    new KvonWindowServices(this);
}

KvonMainWindow::~KvonMainWindow()
{
    // The notifier methods test this pointer, so progress calls that arrive during the rest of the
    // teardown do nothing.
    m_progressNotifier.reset();
    // This clears every action of the application, not only the window's.
    if (KvonApplication* app = KvonApplication::Instance())
        app->GetActionManager().UnregisterAllActions();
}

// --- Active view ---

KvonView* KvonMainWindow::ActiveDocumentView()
{
    return m_activeView;
}

const KvonView* KvonMainWindow::ActiveDocumentView() const
{
    return m_activeView;
}

// Detaches and closes the old view completely before it attaches the new one. Passing null just
// closes the current view; passing the view that is already active changes nothing.
void KvonMainWindow::SetActiveView(KvonView* view)
{
    if (view == m_activeView)
        return;

    if (KvonView* old = m_activeView) {
        if (KvonDocument* doc = old->Document()) {
            // These calls mirror the connects further down. A signal added there has to be dropped
            // here too, or the window keeps reacting to a document that is no longer active.
            disconnect(doc, &KvonDocument::SelectionChanged, this, &KvonMainWindow::OnSelectionChanged);
            disconnect(doc, &KvonDocument::SelectableClassIDsHaveChanged, this,
                       &KvonMainWindow::OnSelectableClassIDsHaveChanged);
            disconnect(doc, &KvonDocument::UndoCommitted, this, &KvonMainWindow::OnUndoCommitted);
            disconnect(doc, &KvonDocument::FeaturesChanged, this, &KvonMainWindow::OnFeaturesChanged);
            // Connected by signature string, so it is disconnected in the same form. The slot
            // takes only the first argument, the class id; the 64-bit one is dropped.
            disconnect(doc, SIGNAL(FeatureChanged(int, int64_t)), this, SLOT(OnFeaturesChanged(int)));
            if (KvonModel* model = doc->Model())
                disconnect(model, &KvonModel::UserCoordinateSystemChanged, this,
                           &KvonMainWindow::OnUserCoordinateSystemChanged);
        }
        // The rows belong to the old document, so they are cleared before its view goes away.
        if (m_dataTableModel) {
            m_dataTableModel->resetModel();
            UpdateDataTableTitle();
        }
        // The window holds the old view: close it (it is still the active
        // view while its document saves its state), and delete it unless
        // closing already does.
        const bool deletesItself = old->testAttribute(Qt::WA_DeleteOnClose);
        old->close();
        // Cleared between close and delete, so that code run by the view's destructor finds no
        // active view instead of one half destroyed.
        m_activeView = nullptr;
        if (!deletesItself)
            delete old;
    }

    m_activeView = view;
    // Without a parent, show() would open the view as a separate top-level window, and without the
    // created flag it has no native window yet. In both cases showing it is left to others.
    if (view && view->testAttribute(Qt::WA_WState_Created) && view->parentWidget()) {
        view->show();
        view->SetFocus(true);
    }
    // With no view, or a view without a document, nothing is connected.
    if (KvonDocument* doc = view ? view->Document() : nullptr) {
        connect(doc, &KvonDocument::SelectionChanged, this, &KvonMainWindow::OnSelectionChanged);
        connect(doc, &KvonDocument::SelectableClassIDsHaveChanged, this,
                &KvonMainWindow::OnSelectableClassIDsHaveChanged);
        connect(doc, &KvonDocument::UndoCommitted, this, &KvonMainWindow::OnUndoCommitted);
        connect(doc, &KvonDocument::FeaturesChanged, this, &KvonMainWindow::OnFeaturesChanged);
        connect(doc, SIGNAL(FeatureChanged(int, int64_t)), this, SLOT(OnFeaturesChanged(int)));
        if (KvonModel* model = doc->Model())
            connect(model, &KvonModel::UserCoordinateSystemChanged, this,
                    &KvonMainWindow::OnUserCoordinateSystemChanged);
    }
    // Whether an action is enabled can depend on the active view, so the actions are refreshed
    // only after m_activeView and the connections are in place.
    if (KvonApplication* app = KvonApplication::Instance())
        app->GetActionManager().UpdateAllActions();
    // The connections report only later changes, so both handlers run once by hand to take in the
    // new view's present state, also when there is no view.
    OnSelectionChanged();
    OnSelectableClassIDsHaveChanged();
}

bool KvonMainWindow::AddDocumentView(KvonView*)
{
    return true;
}

DragDropEventHandlers& KvonMainWindow::dragDropEventHandlers()
{
    return m_dragDropEventHandlers;
}

// --- Attribute table ---

void KvonMainWindow::SetDataTableVisible(bool) {}

bool KvonMainWindow::IsDataTableVisible() const
{
    return false;
}

DataTableModel* KvonMainWindow::GetDataTableModel() const
{
    return m_dataTableModel;
}

// Shows the class, or the subset of a class, that the explorer item stands for. A null item or a
// category has no single class to list and empties the table, as does a missing active view.
void KvonMainWindow::UpdateDataTable(const AModelExplorerItem* item)
{
    if (!m_activeView) {
        if (m_dataTableModel)
            m_dataTableModel->resetModel();
        return;
    }
    KvonDocument* doc = m_activeView->Document();
    // Created on the first call that has a document, then reused. The window is its parent and
    // deletes it.
    if (!m_dataTableModel && doc)
        m_dataTableModel = new DataTableModel(doc, this);
    if (m_dataTableModel) {
        if (item && item->type() != AModelExplorerItem::CategoryType) {
            const QString className = item->data(AModelExplorerItem::ClassNameRole).toString();
            QString filter;
            // Only subset items are SubTypeItem, which is what makes the static_cast valid. For
            // other items the filter stays empty.
            if (item->type() == AModelExplorerItem::SubsetType)
                filter = static_cast<const SubTypeItem*>(item)->fdoExpressionPath();
            m_dataTableModel->initializeModel(doc, className, filter);
            m_dataTableModel->setDisplayName(item->data(Qt::DisplayRole).toString());
        } else {
            m_dataTableModel->resetModel();
        }
    }
    UpdateDataTableTitle();
}

void KvonMainWindow::UpdateDataTableTitle() {}

QAction* KvonMainWindow::BaseLayerManagerAction() const
{
    return nullptr;
}

// Every class edited in the document arrives here, but the table lists one. The shown class name
// is turned into its id in the active database, and only an equal id triggers a refresh: with
// class 7 shown, a change to class 9 is ignored.
void KvonMainWindow::OnFeaturesChanged(int classID)
{
    KvonApplication* app = KvonApplication::Instance();
    // Also null when there is no table yet, which skips the name lookup below.
    Database* db = app && m_dataTableModel ? app->GetActiveModelDb() : nullptr;
    if (db && db->GetClassID(m_dataTableModel->featureClassName().toStdWString()) == classID) {
        m_dataTableModel->updateModel();
        UpdateDataTableTitle();
    }
}

// --- Exclusive widgets ---

void KvonMainWindow::SetWidgetExclusive(const QWidget* widget, bool exclusive)
{
    // Climbs from the widget to its top-level window and switches the siblings at each level. For
    // a view inside panel A of window W, the view's siblings in A are switched first, then W's
    // children other than A. The view and its ancestors are never touched, since disabling an
    // ancestor would disable the view with it.
    const QWidget* onPath = widget;
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
         onPath = parent, parent = parent->parentWidget()) {
        for (QObject* child : parent->children()) {
            // children() also returns layouts, actions and other objects that aren't widgets; the
            // cast yields null for them.
            QWidget* sibling = qobject_cast<QWidget*>(child);
            if (sibling && sibling != onPath)
                sibling->setEnabled(!exclusive);
        }
    }
    // closeEvent reads this flag and refuses to close the window while a widget is exclusive.
    m_widgetsEnabled = !exclusive;
}

void KvonMainWindow::SetViewExclusive(bool exclusive)
{
    // Without an active view nothing changes, m_widgetsEnabled included.
    if (m_activeView)
        SetWidgetExclusive(m_activeView, exclusive);
}

// --- Taskbar progress ---

void KvonMainWindow::SetProgressNotifierIndeterminate() const
{
    // Unlike winId(), internalWinId() doesn't force a native window into being; it gives 0 while
    // there is none.
    if (m_progressNotifier)
        m_progressNotifier->SetIndeterminate(internalWinId());
}

void KvonMainWindow::SetProgressNotifier(int completed, int total) const
{
    if (m_progressNotifier)
        m_progressNotifier->SetProgress(internalWinId(), completed, total);
}

void KvonMainWindow::PauseProgressNotifier() const
{
    if (m_progressNotifier)
        m_progressNotifier->Pause(internalWinId());
}

void KvonMainWindow::DoneProgressNotifier() const
{
    if (m_progressNotifier)
        m_progressNotifier->Done(internalWinId());
}

// --- Hooks with nothing to do here ---

int KvonMainWindow::GetModelCopy(const QString&, QString&, DatabaseUpgradeJournal&)
{
    // Touches neither the output string nor the journal.
    return -1;
}

void KvonMainWindow::UpdatePropertiesExplorer() {}

void KvonMainWindow::Idle() {}

void KvonMainWindow::OnUndoCommitted() {}

void KvonMainWindow::OnDocumentBeginOpen(KvonDocument*) {}

void KvonMainWindow::OnDocumentOpen(KvonView*) {}

void KvonMainWindow::OnSelectionChanged() {}

void KvonMainWindow::OnSelectableClassIDsHaveChanged() {}

void KvonMainWindow::OnClipboardDataChanged() {}

void KvonMainWindow::OnUserCoordinateSystemChanged()
{
    if (m_activeView)
        m_activeView->onUserCsHasChanged();
}

// Selects by what is drawn: the selector is given the whole drawing area as its rectangle and
// limited to the classes that are selectable now. Without a view, its graphics context or its
// document there is nothing to work on.
void KvonMainWindow::SelectAllVisible()
{
    KvonView* view = m_activeView;
    BrivoGraphicsContext* gc = view ? view->GetGC() : nullptr;
    KvonDocument* doc = view ? view->Document() : nullptr;
    if (!gc || !doc)
        return;
    // Stays up until the method returns.
    ProgressDialogEx progress(tr("Applying vision-based selection..."), nullptr, true);

    const std::shared_ptr<SelectionSet> selection = doc->GetSelectionSet();
    std::set<ClassID> selectable;
    selection->getSelectableClassIDs([&selectable](ClassID id) {
        selectable.insert(id);
        return true;
    });
    SelectorManager selector(view, Color());
    // Set before resolving, so features of other classes never reach the result.
    selector.setClassMask(selectable);
    std::set<ObjectInfo> objects;
    // The corners span the full context: at 1920 by 1080 they are (0, 0) and (1920, 1080).
    selector.resolveSelection(Vec<2, int>(0, 0), Vec<2, int>(gc->width(), gc->height()), objects);

    // Gizmos come back only when no feature was found; they are no features
    // and must not enter the selection.
    std::vector<ClassFeatureID> ids;
    for (const ObjectInfo& object : objects) {
        if (!IsGizmo(object))
            ids.push_back(object.classFeatureID());
    }
    // Replaces the previous selection instead of adding to it; the call is made with an empty list
    // too.
    selection->combineFeatures(api::FeatureSet::Replace, ids);
}

void KvonMainWindow::UpdateCommandActionsInWidget()
{
    // sender() is the widget whose signal invoked this slot. It is null when the method is called
    // directly, and then nothing is updated.
    QWidget* widget = qobject_cast<QWidget*>(sender());
    KvonApplication* app = KvonApplication::Instance();
    if (widget && app)
        app->GetActionManager().UpdateActions(widget->actions());
}

// --- Full screen and settings ---

void KvonMainWindow::ShowFullScreen(bool bFlag)
{
    // XOR flips only the full-screen bit and leaves others, such as maximized, as they are. The
    // comparison is needed because flipping the bit when the state already matches would do the
    // opposite of what was asked.
    if (bFlag != IsFullScreen())
        setWindowState(windowState() ^ Qt::WindowFullScreen);
}

bool KvonMainWindow::IsFullScreen() const
{
    return windowState().testFlag(Qt::WindowFullScreen);
}

void KvonMainWindow::ReadSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    if (!settings)
        return;
    // Both values are stored below this prefix, as MainWindow/geometry and MainWindow/state.
    // ReadGeometrySettings relies on the group being open and must be called before endGroup.
    settings->beginGroup(QStringLiteral("MainWindow"));
    ReadGeometrySettings(settings);
    // The version has to equal the one given to saveState in WriteSettings; on a mismatch Qt
    // restores nothing. Raising both numbers discards layouts saved earlier. A missing key gives
    // an empty array, which leaves the layout unchanged.
    restoreState(settings->value(QStringLiteral("state")).toByteArray(), 1);
    settings->endGroup();
}

void KvonMainWindow::WriteSettings()
{
    // Full screen is left while saving, so the normal geometry is kept.
    const bool fullScreen = IsFullScreen();
    ShowFullScreen(false);
    KvonApplication* app = KvonApplication::Instance();
    if (QSettings* settings = app ? app->UserSettings() : nullptr) {
        settings->beginGroup(QStringLiteral("MainWindow"));
        WriteGeometrySettings(settings);
        // Stored under the version that ReadSettings expects.
        KvonAppSettings::Store(*settings, QStringLiteral("state"), saveState(1));
        settings->endGroup();
    }
    // Runs even when there are no settings to write to, because full screen was left
    // unconditionally above.
    ShowFullScreen(fullScreen);
}

void KvonMainWindow::ReadGeometrySettings(const QSettings* settings)
{
    if (settings)
        restoreGeometry(settings->value(QStringLiteral("geometry")).toByteArray());
}

void KvonMainWindow::WriteGeometrySettings(QSettings* settings)
{
    if (settings)
        KvonAppSettings::Store(*settings, QStringLiteral("geometry"), saveGeometry());
}

// --- Closing ---

bool KvonMainWindow::event(QEvent* event)
{
    // ShortcutOverride events are QKeyEvents as well. Accepting one tells Qt that the key isn't
    // meant for a shortcut, so a key typed into the view's text field doesn't also run a command.
    if (dynamic_cast<QKeyEvent*>(event) && m_activeView) {
        HUDBaseGizmo* hud = m_activeView->HUD();
        if (hud && hud->IsInputTextfieldFocused()) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::event(event);
}

void KvonMainWindow::closeEvent(QCloseEvent* event)
{
    KVON_LOG(Log::Info, "Request closing of the application");

    KvonApplication* app = KvonApplication::Instance();
    // Refused while the application starts, while a document is pending, or while
    // SetWidgetExclusive has the other widgets disabled. Ignoring the event keeps the window open,
    // and nothing has been announced or saved yet.
    if ((app && (app->isStartingUp() || app->isDocumentPending())) || !m_widgetsEnabled) {
        KVON_LOG(Log::Warning, "Application can't be closed now, closing aborted");
        event->ignore();
        return;
    }

    // Comes after the refusal check, because listeners may start to shut down on it: from here on
    // this handler only waits and then accepts.
    AboutToClose.emit(true);

    std::unique_ptr<ProgressDialogEx> shutdownDialog;
    // The names are read again on every round, as tasks can end, or start others, while events are
    // processed.
    for (std::vector<std::wstring> running = Tasks::GetRunningTaskNames(); !running.empty();
         running = Tasks::GetRunningTaskNames()) {
        // The dialog appears only if something has to be waited for, and the names are logged
        // once, on the first round, not every 10 ms.
        if (!shutdownDialog) {
            shutdownDialog = std::make_unique<ProgressDialogEx>(tr("Application is shutting down..."), nullptr, true);
            for (const std::wstring& name : running)
                KVON_LOG(Log::Info, "Waiting for task [" << name << "] to finish...");
        }
        mainWindowWaitStep();
    }
    // Gone before the next loop starts: if its own progress counted as a running one, that loop
    // would wait for itself.
    shutdownDialog.reset();

    // The registry lock is taken and released inside each check, so it isn't held while
    // mainWindowWaitStep processes events that may report progress.
    while (HasRunningProgressDialog())
        mainWindowWaitStep();

    // Written after the waits, so layout changes made by late callbacks are saved too.
    WriteSettings();
    event->accept();
}

bool KvonMainWindow::HasRunningProgressDialog() const
{
    // Held until the return, so the list of roots and the elements in it are read under the
    // registry's lock.
    MainWindowProgressLock lock;
    // Only root elements are examined; one unfinished root is enough, and null entries are
    // skipped.
    for (const Progress* progress : Progress::GetRootElements())
        if (progress && !progress->isFinished())
            return true;
    return false;
}

// --- Qt events ---

void KvonMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    m_dragDropEventHandlers.dragEnterEvent(event);
}

void KvonMainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    m_dragDropEventHandlers.dragMoveEvent(event);
}

void KvonMainWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dragDropEventHandlers.dragLeaveEvent(event);
}

void KvonMainWindow::dropEvent(QDropEvent* event)
{
    m_dragDropEventHandlers.dropEvent(event);
}

void KvonMainWindow::showEvent(QShowEvent* event)
{
    // The base class handles the event first. Shown is emitted at every show event, so a listener
    // that wants only the first has to disconnect itself.
    QMainWindow::showEvent(event);
    Q_EMIT Shown();
}

// --- Command registry ---

bool KvonMainWindow::AddCommand(QAction* action, CommandCallback execute, CommandCallback update,
                                CommandAppearanceFlags appearance, bool registerAction)
{
    if (!action)
        return false;

    // Without registration the two callbacks are unused and the dispatcher gets no handler; the
    // action still receives a definition and its menu places.
    if (registerAction) {
        if (KvonApplication* app = KvonApplication::Instance())
            app->GetActionManager().RegisterAction(action, std::move(execute), std::move(update));
        AddQActionHandler(action);
    }

    // The object name identifies the command in the map, in the menu lookup and in the dispatcher,
    // so it has to be unique and must not change while the command is registered.
    const std::string name = action->objectName().toStdString();
    // A name that is already known keeps its first definition and isn't announced again, but the
    // placements below are still processed.
    if (m_commandMap.find(name) == m_commandMap.end()) {
        auto definition = std::make_shared<KvonCommandDef>();
        definition->action = action;
        definition->appearance = appearance;
        m_commandMap.emplace(name, std::move(definition));
        Q_EMIT CommandAdded(action);
    }

    // Parallel lists: entry i of each names one placement.
    const QStringList groups = action->property("cmd_group").toString().split(QLatin1Char(','));
    const QStringList subgroups = action->property("cmd_subgroup").toString().split(QLatin1Char(','));
    const QStringList orders = action->property("cmd_order").toString().split(QLatin1Char(','));

    // Mismatched lists are only reported, and only when error logging is on; the placement loop
    // runs either way.
    if (Log::DoAdd(Log::Error)) {
        // first() is valid even for an unset property, since splitting an empty string gives a
        // list with one empty entry.
        if (!subgroups.first().isEmpty() && groups.size() != subgroups.size())
            KVON_LOG(Log::Error, "invalid settings for action: " << action->objectName());
        if (orders.size() != groups.size())
            KVON_LOG(Log::Error, "invalid settings for action: " << action->objectName());
    }

    // Bounded by the shorter list, so both indexes stay in range. Groups "General,Roads" with
    // subgroups "Sketch,Design" and orders "300" give General/Sketch at 300 and Roads/Design at
    // DefaultOrder, and the differing number of orders is logged.
    const int placements = std::min(groups.size(), subgroups.size());
    for (int i = 0; i < placements; ++i) {
        // An action without group properties yields one pair of empty strings. It remains a
        // command but gets no place in the menu.
        if (groups[i].isEmpty() && subgroups[i].isEmpty())
            continue;
        // A placement without an order entry goes after the ordered ones.
        const double order = i < orders.size() ? orders[i].toDouble() : CommandGroup::DefaultOrder;
        AddCommandMenuEntry(action, groups[i], subgroups[i], order);
    }
    return true;
}

// Takes the command out of the action manager, the menu groups, the map and the dispatcher. An
// action unknown to the map returns false, though the manager has been told to unregister it by
// then.
bool KvonMainWindow::RemoveCommand(QAction* action)
{
    if (!action)
        return false;

    KvonApplication* app = KvonApplication::Instance();
    if (app)
        app->GetActionManager().UnregisterAction(action);

    const std::string name = action->objectName().toStdString();
    const auto found = m_commandMap.find(name);
    if (found == m_commandMap.end())
        return false;

    KvonCommandDef* definition = found->second.get();
    for (const KvonCommandDef::Placement& placement : definition->placements) {
        // Looked up without creating, so that removing a command never adds an empty group to the
        // menu.
        CommandGroup* group = m_mainMenu->FindChild(placement.group, false);
        if (group && !placement.subgroup.isEmpty())
            group = group->FindChild(placement.subgroup, false);
        if (!group)
            continue;
        // The groups hold plain pointers to the definition. They have to be dropped here, before
        // the map lets go of the definition, or the menu would keep pointers to freed memory.
        auto& commands = group->commands;
        const auto entry = std::find_if(commands.begin(), commands.end(),
                                        [definition](const std::pair<KvonCommandDef*, double>& command) {
                                            return command.first == definition;
                                        });
        if (entry != commands.end())
            commands.erase(entry);
    }

    // Neither `definition` nor `found` may be used after this; `name` is a separate copy and still
    // serves the dispatcher below.
    m_commandMap.erase(found);
    if (app)
        app->CmdHandler().RemoveHandler(name);
    return true;
}

void KvonMainWindow::AddCommandMenuEntry(QAction* action, const QString& group, const QString& subgroup,
                                         double order)
{
    // A refused group is skipped silently, so the command exists without that place.
    if (!action || !CanPlaceUnderGroup(group))
        return;
    // Needs the definition that AddCommand put into the map first; an action with an unknown name
    // gets no entry.
    KvonCommandDef* definition = FindCommand(action->objectName().toStdString().c_str());
    if (!definition || (group.isEmpty() && subgroup.isEmpty()))
        return;

    CommandGroup* target = FindCommandGroup(group, subgroup, true);
    // A command appears once per group. A repeated placement is ignored and the first order stays.
    for (const auto& command : target->commands)
        if (command.first == definition)
            return;

    // The two lists must grow together: RemoveCommand visits only the recorded placements, so an
    // entry without one would outlive its definition.
    target->commands.emplace_back(definition, order);
    definition->placements.push_back(KvonCommandDef::Placement{group, subgroup, order});
}

void KvonMainWindow::AddQActionHandler(QAction* action)
{
    KvonApplication* app = KvonApplication::Instance();
    if (!action || !app)
        return;
    // The dispatcher may run the handler on any thread and may outlive the
    // action; the trigger is posted to the main thread and checks both there.
    QPointer<QAction> guarded(action);
    // Registered under the object name, the same key that RemoveCommand uses to remove the
    // handler.
    app->CmdHandler().AddHandler(action->objectName().toStdString(), [guarded](const Dom&) {
        MainThread::InvokeAsync(
            [guarded] {
                if (guarded && guarded->isEnabled())
                    guarded->trigger();
            },
            MainThread::Normal);
    });
}

// The map keeps ownership. The pointer is good until RemoveCommand erases the entry; a null or
// unknown name gives null.
KvonCommandDef* KvonMainWindow::FindCommand(const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = m_commandMap.find(name);
    return found == m_commandMap.end() ? nullptr : found->second.get();
}

const KvonMainWindow::CommandMapType& KvonMainWindow::CommandMap() const
{
    return m_commandMap;
}

const CommandGroup* KvonMainWindow::MainMenu() const
{
    return m_mainMenu.get();
}

// An empty subgroup means the group itself. Without `create` the result is null as soon as either
// level is missing; with it, the missing levels are added.
CommandGroup* KvonMainWindow::FindCommandGroup(const QString& group, const QString& subgroup, bool create)
{
    CommandGroup* found = m_mainMenu->FindChild(group, create);
    if (found && !subgroup.isEmpty())
        return found->FindChild(subgroup, create);
    return found;
}

// Only the Sites group has a condition. If the service isn't available the group is allowed;
// otherwise the service decides.
bool KvonMainWindow::CanPlaceUnderGroup(const QString& group) const
{
    if (group != kMainMenuSitesGroup)
        return true;
    const auto service = DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>();
    return !service || service->isSiteDesignEnabled(nullptr);
}

// Fills in how a group or subgroup looks. The target is created if needed, so a configured group
// exists even when no command was placed in it.
void KvonMainWindow::ConfigCommandGroup(const QString& group, const QString& subgroup, double order,
                                        bool isUtility)
{
    if (!CanPlaceUnderGroup(group) || group.isEmpty())
        return;

    CommandGroup* target = FindCommandGroup(group, subgroup, true);
    // Colour and the utility flag are set for groups only; a subgroup keeps its defaults for them.
    if (subgroup.isEmpty()) {
        target->title = TranslateGroup(group);
        target->icon = GetGroupIcon(group);
        target->tooltip = GetGroupTooltip(group);
        target->color = GetGroupColor(group);
        target->isUtility = isUtility;
    } else {
        target->title = TranslateSubgroup(subgroup);
        target->icon = GetSubgroupIcon(subgroup);
        target->tooltip = GetSubgroupTooltip(group, subgroup);
    }
    // Replaces any order the group had before.
    target->order = order;
}

void KvonMainWindow::FinalizeMainMenu()
{
    // Row order isn't essential to building the tree, as a subgroup row would create its missing
    // group. The position in the menu comes from the order values.
    for (const MainMenuGroupConfig& config : kMainMenuConfig)
        ConfigCommandGroup(QString::fromUtf8(config.group), QString::fromUtf8(config.subgroup), config.order,
                           config.isUtility);
    // Has to follow the loop: sorting earlier would use the orders from before the configuration.
    m_mainMenu->SortChildren();
}

// --- Group texts ---

const QString KvonMainWindow::TranslateGroup(const QString& groupId) const
{
    // The table texts are only marked for translation; tr() looks them up here, at run time, in
    // the language that is active then.
    if (const MainMenuGroupText* group = findMainMenuGroup(groupId))
        return tr(group->id);
    KVON_LOG(Log::Error, QStringLiteral("Unknow group :'%1'").arg(groupId));
    // The raw id is returned so that the entry still has a readable title.
    return groupId;
}

const QString KvonMainWindow::TranslateSubgroup(const QString& subgroupId) const
{
    // An empty id is a group without a subgroup, not an error, so it isn't logged.
    if (subgroupId.isEmpty())
        return QString();
    if (const MainMenuSubgroupText* subgroup = findMainMenuSubgroup(subgroupId))
        return tr(subgroup->id);
    KVON_LOG(Log::Error, QStringLiteral("Unknow subgroup :'%1'").arg(subgroupId));
    return subgroupId;
}

int KvonMainWindow::GetGroupColor(const QString& groupId) const
{
    if (const MainMenuGroupText* group = findMainMenuGroup(groupId))
        return group->color;
    KVON_LOG(Log::Error, QStringLiteral("unknown groupId: %1").arg(groupId));
    // The same value that "Present" and "Settings & Utilities" have in the table, so an unknown
    // group looks like those two.
    return 0xFFFFFF;
}

QString KvonMainWindow::GetGroupIcon(const QString& groupId) const
{
    if (const MainMenuGroupText* group = findMainMenuGroup(groupId))
        return QString::fromLatin1(group->icon);
    KVON_LOG(Log::Error, QStringLiteral("unknown groupId: %1").arg(groupId));
    return QString();
}

QString KvonMainWindow::GetGroupTooltip(const QString& groupId) const
{
    if (const MainMenuGroupText* group = findMainMenuGroup(groupId))
        return tr(group->tooltip);
    KVON_LOG(Log::Error, QStringLiteral("unknown groupId: %1").arg(groupId));
    return QString();
}

QString KvonMainWindow::GetSubgroupIcon(const QString& subgroupId) const
{
    // Depends on the subgroup alone, so "Design" has the same icon under Roads, Structures,
    // Drainage and Sites.
    if (const MainMenuSubgroupText* subgroup = findMainMenuSubgroup(subgroupId))
        return QString::fromLatin1(subgroup->icon);
    KVON_LOG(Log::Error, QStringLiteral("unknown subGroupId: %1").arg(subgroupId));
    return QString();
}

QString KvonMainWindow::GetSubgroupTooltip(const QString& groupId, const QString& subgroupId) const
{
    for (const MainMenuSubgroupTooltip& entry : kMainMenuSubgroupTooltips) {
        // A null group skips this test, so such a row is decided by its subgroup alone.
        if (entry.group && groupId != QLatin1String(entry.group))
            continue;
        if (subgroupId == QLatin1String(entry.subgroup))
            return tr(entry.tooltip);
    }
    KVON_LOG(Log::Error, QStringLiteral("unknown subGroupId: %1").arg(subgroupId));
    return QString();
}

} // namespace kvon
