/*
 * Builds the context menu for an object in the view and carries out its entries. The constructor
 * settles everything at once: it may replace the clicked road by its constrained definition, then
 * decides from class, edit rights, selection and table columns which entries appear and which are
 * enabled. The slots later work on two different things: the tooltip entries use the stored
 * m_object, while deleting and overlay placement use the document's current selection. Edits are
 * written to the database first, then recorded as an undo step, then announced to listeners.
 */
#include "ContextMenuSelect.h"

#include <Framework/Clipboard/ClipboardMenuEntries.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/TooltipManager.h>
#include <Framework/Widgets/ToolTipEditor.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Tasks.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QIcon>

#include <future>
#include <memory>
#include <set>

namespace kvon {

namespace {

bool contextMenuSelectIsSiteClass(ClassType type)
{
    return type == ClassType_ProjectSite || type == ClassType_ParkingRow || type == ClassType_ParkingArea;
}

// Without a registered service, site design counts as unavailable.
bool contextMenuSelectSiteDesignAvailable(Database* db)
{
    const std::shared_ptr<ModelCore::ISiteDesignFrameworkService> service =
        DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>();
    return service && service->isSiteDesignEnabled(db);
}

const std::wstring& contextMenuSelectProximityColumn()
{
    static const std::wstring column = L"PROXIMITY_DISTANCE";
    return column;
}

// Whether the features of the class keep a tooltip of their own: a class
// table without the tooltip column has nowhere to store an edited one.
bool contextMenuSelectKeepsTooltip(Database* db, ClassID classID)
{
    if (!db)
        return false;
    // The row is made only to reach the class's table definition; no feature is loaded into it.
    CityObject row(db, classID);
    const fdo::TableDef* def = row.isValid() ? row.getTableDef() : nullptr;
    return def && def->IndexOf(CityObject::_ToolTip()) >= 0;
}

} // namespace

ContextMenuSelect::ContextMenuSelect(KvonView* view, NavToolBase* tool, const ObjectInfo& object, bool forSelection)
    : QMenu(nullptr), m_tool(tool), m_view(view), m_document(view ? view->Document() : nullptr), m_object(object)
{
    setObjectName(QStringLiteral("ContextMenuSelect"));
    // A window of its own: without the main window's menu colours it shows
    // the light system menu, on which the icons drawn for dark grounds fade out.
    if (uiplatform::service::UIPlatform::IsInitialized())
        uiplatform::styles::StyleSheetReader::ApplyStyle(this, L"AppStyle.qss", std::wstring(), nullptr);
    Database* db = view ? view->Db() : nullptr;
    const bool editable =
        IFeatureOpCheckSingleton<ModelCanBeEditedByUser, FeatureOpCheckSequence>::Get().isTrue();

    // A road that belongs to a constrained definition stands for it.
    ObjectInfo definition;
    // Evaluated before m_object may be replaced below; the clipboard entries still rely on this
    // first answer.
    const bool associated = db && m_object.valid()
                            && TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, m_object,
                                                                                                  definition);
    ClassType type = ClassType_Unknown;
    if (db && m_object.valid()) {
        type = db->GetClassType(m_object.classID());
        if (type == ClassType_Road && associated && definition.valid()) {
            // From here on m_object is the definition, so the checks below and the tooltip slots
            // address it and not the road that was clicked.
            m_object = definition;
            type = ClassType_ConstrainedDefinition;
        }
    }
    // Only the site classes depend on the service. Other classes pass, as does an unknown type
    // when there is no database.
    const bool siteOk = !contextMenuSelectIsSiteClass(type) || contextMenuSelectSiteDesignAvailable(db);
    const std::shared_ptr<SelectionSet> selection = m_document ? m_document->GetSelectionSet() : nullptr;

    if (m_object.valid()) {
        // OnDelete removes the document's selection and not m_object, so the entry is offered only
        // when the menu was opened for the selection.
        if (forSelection && type != ClassType_Intersection) {
            QAction* remove = addEntry(tr("Delete"), QStringLiteral("kDelete"), QStringLiteral(":/Icons/Common/delete_16.png"));
            // For these classes the entry is still shown, but greyed out.
            static const std::set<ClassType> s_undeletable{ClassType_GirderGroup, ClassType_Girder, ClassType_Deck,
                                                           ClassType_StructurePart, ClassType_TunnelComponent};
            remove->setEnabled(editable && s_undeletable.count(type) == 0);
            connect(remove, &QAction::triggered, this, &ContextMenuSelect::OnDelete);
        }
        // Without a document there is no selection set, and both tooltip entries stay disabled.
        const bool selectable = selection && selection->isSelectableClassID(m_object.classID());
        QAction* show = addEntry(tr("Show Tooltip"), QStringLiteral("kShowTooltip"), QString());
        show->setEnabled(selectable);
        connect(show, &QAction::triggered, this, &ContextMenuSelect::OnShowTooltip);
        QAction* edit = addEntry(tr("Edit Tooltip"), QStringLiteral("kEditTooltip"), QStringLiteral(":/Icons/Common/edit_16.png"));
        const bool keepsTooltip = contextMenuSelectKeepsTooltip(db, m_object.classID());
        // Editing needs more than showing: an editable model, the site design service for site
        // classes, and a column to store the text in.
        edit->setEnabled(editable && selectable && siteOk && keepsTooltip);
        if (!keepsTooltip)
            edit->setToolTip(tr("The features of this class keep no tooltip of their own."));
        connect(edit, &QAction::triggered, this, &ContextMenuSelect::OnEditTooltip);
        addSeparator();
    }

    // A road standing for its definition is ruled out through `associated`, even though m_object
    // is valid. Otherwise either a copyable selection or features already on the clipboard are
    // enough.
    const bool copyable = m_object.valid() && !associated && siteOk
                          && (ClipboardMenuEntries::selectionCopyable() || ClipboardMenuEntries::holdsFeatures());
    // Clipboard and placement entries are added even without a valid object, so a click on empty
    // ground still gets a menu.
    ClipboardMenuEntries::add(*this, copyable, editable);
    addOverlayPlacementEntries(editable);

    if (m_object.valid()) {
        addSeparator();
        QAction* properties =
            addEntry(tr("Properties..."), QStringLiteral("kShowProperties"), QStringLiteral(":/Icons/Common/inspector_16.ico"));
        connect(properties, &QAction::triggered, this, &ContextMenuSelect::OnShowProperties);
    }
    setFocus();
}

ContextMenuSelect::~ContextMenuSelect() = default;

QAction* ContextMenuSelect::addEntry(const QString& text, const QString& objectName, const QString& icon)
{
    // The menu owns the action that addAction returns, so callers connect it and do not delete it.
    QAction* action = icon.isEmpty() ? addAction(text) : addAction(QIcon(icon), text);
    if (!objectName.isEmpty())
        action->setObjectName(objectName);
    return action;
}

void ContextMenuSelect::OnDelete()
{
    if (m_document)
        m_document->DeleteSelection(true);
}

void ContextMenuSelect::OnShowTooltip()
{
    if (m_view && m_object.valid())
        m_view->ShowTooltipQt(m_object.classFeatureID(), true);
}

// Loads the feature's row, lets the user edit the text in a modal editor and writes the same row
// back. Nothing is stored or recorded unless the editor returns 1.
void ContextMenuSelect::OnEditTooltip()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    KvonModel* model = document ? document->Model() : nullptr;
    Database* db = model ? model->Db() : nullptr;
    if (!db || !m_object.valid())
        return;
    const ClassFeatureID id = m_object.classFeatureID();
    CityObject row(db, id.classID);
    // The menu holds only an id, and the feature may have been deleted since it was opened.
    if (!row.isValid() || !row.queryID(id.featureID))
        return; // the feature went away
    const fdo::TableDef* def = row.getTableDef();
    const bool proximity = db->GetClassType(id.classID) == ClassType_PointOfInterest;
    // Being a point of interest is not enough: the distance is read and written only if the table
    // also has the column.
    const bool hasProximity = def && def->IndexOf(contextMenuSelectProximityColumn()) >= 0;

    QStringList names, displayNames;
    model->ColumnIntersection({QString::fromStdWString(db->GetDBClassName(id.classID))}, names, displayNames);
    ToolTipEditor editor(names, displayNames, m_view ? m_view->window() : nullptr, proximity, static_cast<Unit>(49));
    editor.setClassFeatureID(id);
    editor.setText(QString::fromStdWString(row.getToolTip()));
    if (proximity && hasProximity)
        editor.setProximity(row.get(contextMenuSelectProximityColumn()).AsReal());
    // The entry is off for such classes; nothing the user writes could be kept.
    if (!def || def->IndexOf(CityObject::_ToolTip()) < 0)
        return;
    if (editor.exec() != 1)
        return;

    row.setToolTip(editor.getText().toStdWString());
    if (proximity && hasProximity)
        row.set(contextMenuSelectProximityColumn(), editor.getProximity());
    // A failed update returns before the checkpoint, so it leaves no undo step and tells no
    // listener.
    if (!row.update()) {
        KVON_LOG(Log::Error, "Could not store the feature's tooltip.");
        return;
    }
    // The order matters: the row is already stored when the undo step is taken, and listeners, the
    // regenerated feature and the refreshed tooltip all come after both.
    document->UndoCheckpoint(QStringLiteral("Edit feature tooltip"), UndoType_Default);
    document->SignalFeatureChanged(id.classID, id.featureID);
    model->Generate(std::vector<ClassFeatureID>{id}, false);
    KvonView* active = app->ActiveDocumentView();
    if (TooltipManager* tooltips = active ? active->getTooltipManager() : nullptr)
        tooltips->RefreshToolTip(id);
}

void ContextMenuSelect::OnShowProperties()
{
    if (m_view)
        m_view->ShowProperties(true);
}

// Adds the placement entries for the current selection. The check returns two answers for each:
// whether the entry is shown at all, and whether it can be used now. With neither shown, no stray
// separator is left behind.
void ContextMenuSelect::addOverlayPlacementEntries(bool editable)
{
    const std::shared_ptr<SelectionSet> selection = m_document ? m_document->GetSelectionSet() : nullptr;
    Database* db = m_view ? m_view->Db() : nullptr;
    if (!selection || !db)
        return;
    bool showCopy = false, copyPossible = false, showPaste = false, pastePossible = false;
    TerrainOverlaySupport::CheckCopyPastePlacement(selection.get(), db, m_view->canvas(), showCopy, copyPossible,
                                                   showPaste, pastePossible);
    if (!showCopy && !showPaste)
        return;
    addSeparator();
    if (showCopy) {
        QAction* copy = addEntry(tr("Copy Placement"), QStringLiteral("kCopyOverlayPlacement"), QString());
        copy->setEnabled(copyPossible);
        connect(copy, &QAction::triggered, this, &ContextMenuSelect::OnCopyTerrainOverlayPlacement);
    }
    if (showPaste) {
        QAction* paste = addEntry(tr("Paste Placement"), QStringLiteral("kPasteOverlayPlacement"), QString());
        // Pasting changes the model and so also needs `editable`; copying above does not.
        paste->setEnabled(editable && pastePossible);
        connect(paste, &QAction::triggered, this, &ContextMenuSelect::OnPasteTerrainOverlayPlacement);
    }
}

void ContextMenuSelect::OnCopyTerrainOverlayPlacement()
{
    const std::shared_ptr<SelectionSet> selection = m_document ? m_document->GetSelectionSet() : nullptr;
    if (selection && m_view)
        TerrainOverlaySupport::CopyPlacement(selection.get(), m_view->Db(), m_view->canvas());
}

void ContextMenuSelect::OnPasteTerrainOverlayPlacement()
{
    const std::shared_ptr<SelectionSet> selection = m_document ? m_document->GetSelectionSet() : nullptr;
    Database* db = m_view ? m_view->Db() : nullptr;
    // The paste itself runs here, as the last part of the condition, so a missing selection or
    // database takes the same error path as a paste that failed.
    if (!selection || !db || !TerrainOverlaySupport::PastePlacement(selection.get(), db, m_view->canvas())) {
        KVON_LOG(Log::Error, "Could not apply overay placement on current selection.");
        return;
    }
    // Captured by value along with the class id, so neither the task nor the queued call reaches
    // back into the menu, which may be gone when the call arrives.
    KvonDocument* doc = m_document;
    const ClassID overlays = TerrainOverlaySupport::GetOverlayClassID(db);
    std::future<void> commit = Tasks::Run(L"commit changed feature", [doc, overlays] {
        // The checkpoint finishes inside the task, but the signal is only queued. It is delivered
        // once this slot has returned to the event loop; a blocking call here would deadlock with
        // the wait below.
        doc->UndoCheckpoint(QStringLiteral("Copy and Paste Terrain Overlay Placement"), UndoType_Default);
        // Listeners are widgets: they hear of the change on the document's thread.
        QMetaObject::invokeMethod(
            doc, [doc, overlays] { doc->SignalFeaturesChanged(overlays); }, Qt::QueuedConnection);
    });
    // The document must outlive its commit; the commit itself is quick.
    commit.wait();
}

} // namespace kvon
