#include "ContextMenuSelect.h"

#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <QIcon>
#include <QKeySequence>

#include <memory>
#include <set>

namespace kvon {

namespace {

bool contextMenuSelectIsSiteClass(ClassType type)
{
    return type == 234 || type == 235 || type == 236;
}

bool contextMenuSelectSiteDesignAvailable(Database* db)
{
    const std::shared_ptr<ModelCore::ISiteDesignFrameworkService> service =
        DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>();
    return service && service->isSiteDesignEnabled(db);
}

KvonClipboard* contextMenuSelectClipboard()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->Clipboard() : nullptr;
}

} // namespace

ContextMenuSelect::ContextMenuSelect(KvonView* view, NavToolBase* tool, const ObjectInfo& object, bool forSelection)
    : QMenu(nullptr), m_tool(tool), m_view(view), m_document(view ? view->Document() : nullptr), m_object(object)
{
    setObjectName(QStringLiteral("ContextMenuSelect"));
    Database* db = view ? view->Db() : nullptr;
    const bool editable =
        IFeatureOpCheckSingleton<ModelCanBeEditedByUser, FeatureOpCheckSequence>::Get().isTrue();

    // A road that belongs to a constrained definition stands for it.
    ObjectInfo definition;
    const bool associated = db && m_object.valid()
                            && TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, m_object,
                                                                                                  definition);
    ClassType type = -1;
    if (db && m_object.valid()) {
        type = db->GetClassType(m_object.classID());
        if (type == 205 && associated && definition.valid()) {
            m_object = definition;
            type = 52;
        }
    }
    const bool siteOk = !contextMenuSelectIsSiteClass(type) || contextMenuSelectSiteDesignAvailable(db);
    const std::shared_ptr<SelectionSet> selection = m_document ? m_document->GetSelectionSet() : nullptr;

    if (m_object.valid()) {
        if (forSelection && type != 214) {
            QAction* remove = addEntry(tr("Delete"), QStringLiteral("kDelete"), QStringLiteral(":/Icons/Common/delete_16.png"));
            static const std::set<ClassType> s_undeletable{226, 231, 237, 238, 244};
            remove->setEnabled(editable && s_undeletable.count(type) == 0);
            connect(remove, &QAction::triggered, this, &ContextMenuSelect::OnDelete);
        }
        const bool selectable = selection && selection->isSelectableClassID(m_object.classID());
        QAction* show = addEntry(tr("Show Tooltip"), QStringLiteral("kShowTooltip"), QString());
        show->setEnabled(selectable);
        connect(show, &QAction::triggered, this, &ContextMenuSelect::OnShowTooltip);
        QAction* edit = addEntry(tr("Edit Tooltip"), QStringLiteral("kEditTooltip"), QStringLiteral(":/Icons/Common/edit_16.png"));
        edit->setEnabled(editable && selectable && siteOk);
        connect(edit, &QAction::triggered, this, &ContextMenuSelect::OnEditTooltip);
        addSeparator();
    }

    const bool usable = clipboardAnswers("containsUsableData");
    const bool copyable = m_object.valid() && !associated && siteOk
                          && (clipboardAnswers("containsValidObjectsForCopy") || usable);
    addClipboardEntry(tr("Cut"), "onCutSelection", QStringLiteral(":/Icons/Common/cut_16.ico"), editable && copyable)
        ->setObjectName(QStringLiteral("kCut"));
    addClipboardEntry(tr("Copy"), "onCopySelection", QStringLiteral(":/Icons/Common/copy_16.ico"), copyable)
        ->setObjectName(QStringLiteral("kCopy"));
    QAction* paste =
        addClipboardEntry(tr("Paste..."), "onPaste", QStringLiteral(":/Icons/Common/paste_16.ico"), editable && usable);
    paste->setObjectName(QStringLiteral("kPaste"));
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addClipboardEntry(tr("Paste In Place"), "onPasteInPlace", QStringLiteral(":/Icons/Common/paste_original_cor_16.ico"),
                      editable && usable)
        ->setObjectName(QStringLiteral("kPasteInPlace"));
    addClipboardEntry(tr("Duplicate"), "onDuplicateSelection", QStringLiteral(":/Icons/Common/duplicate_selected_16.ico"),
                      editable && copyable)
        ->setObjectName(QStringLiteral("kDuplicate"));
    // The terrain-overlay placement entries need the model core's placement
    // check, which this platform does not offer: none are added.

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
    QAction* action = icon.isEmpty() ? addAction(text) : addAction(QIcon(icon), text);
    if (!objectName.isEmpty())
        action->setObjectName(objectName);
    return action;
}

bool ContextMenuSelect::clipboardAnswers(const char* query) const
{
    KvonClipboard* clipboard = contextMenuSelectClipboard();
    if (!clipboard || clipboard->metaObject()->indexOfMethod((QByteArray(query) + "()").constData()) < 0)
        return false;
    bool answer = false;
    QMetaObject::invokeMethod(clipboard, query, Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
    return answer;
}

QAction* ContextMenuSelect::addClipboardEntry(const QString& text, const char* slot, const QString& icon, bool enabled)
{
    QAction* action = addEntry(text, QString(), icon);
    KvonClipboard* clipboard = contextMenuSelectClipboard();
    const QByteArray signature = QByteArray(slot) + "()";
    const bool offered = clipboard && clipboard->metaObject()->indexOfSlot(signature.constData()) >= 0;
    if (offered) {
        const QPointer<KvonClipboard> target(clipboard);
        const QByteArray name(slot);
        connect(action, &QAction::triggered, clipboard, [target, name] {
            if (target)
                QMetaObject::invokeMethod(target, name.constData(), Qt::DirectConnection);
        });
    }
    action->setEnabled(offered && enabled);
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

void ContextMenuSelect::OnEditTooltip()
{
    // The tooltip editor dialog is not part of this application yet.
    KVON_LOG(Log::Warning, "Tooltip editing is not available.");
}

void ContextMenuSelect::OnShowProperties()
{
    if (m_view)
        m_view->ShowProperties(true);
}

void ContextMenuSelect::OnCopyTerrainOverlayPlacement()
{
    KVON_LOG(Log::Warning, "Copying a terrain overlay placement is not available.");
}

void ContextMenuSelect::OnPasteTerrainOverlayPlacement()
{
    KVON_LOG(Log::Error, "Could not apply overay placement on current selection.");
}

} // namespace kvon
