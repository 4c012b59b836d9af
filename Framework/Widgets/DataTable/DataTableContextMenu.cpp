/*
 * Fills the menu once, in its constructor; a file-local helper turns each entry's text, object
 * name and view slot into an action. The menu keeps no state about the selection: each slot works
 * out what to act on when its action is triggered.
 */
#include "DataTableContextMenu.h"

#include <Framework/Widgets/DataTable/DataTableView.h>

#include <QAction>
#include <QKeySequence>

namespace kvon {

namespace {

QAction* dataTableMenuAction(DataTableView* view, QMenu* menu, const QString& text, const char* objectName,
                             void (DataTableView::*slot)())
{
    // The view is the parent because QMenu::addAction() takes no ownership of an existing action.
    auto* action = new QAction(text, view);
    action->setObjectName(QLatin1String(objectName));
    action->setIconVisibleInMenu(false);
    QObject::connect(action, &QAction::triggered, view, slot);
    menu->addAction(action);
    return action;
}

} // namespace

DataTableContextMenu::DataTableContextMenu(DataTableView* view)
    : QMenu(view)
{
    dataTableMenuAction(view, this, tr("Create Subset"), "CREATE_SUBSET_ACTION", &DataTableView::onCreateSubset);
    addSeparator();
    dataTableMenuAction(view, this, tr("CSV Export All..."), "CSV_EXPORT_ACTION", &DataTableView::onCsvExport);
    dataTableMenuAction(view, this, tr("CSV Export Selected..."), "SELECTED_CSV_EXPORT_ACTION",
                        &DataTableView::onCsvExportSelected);
    dataTableMenuAction(view, this, tr("Copy All"), "CSV_COPY_ACTION", &DataTableView::onCsvCopy);
    dataTableMenuAction(view, this, tr("Copy Selected"), "SELECTED_CSV_COPY_ACTION",
                        &DataTableView::onCsvCopySelected);
    addSeparator();
    dataTableMenuAction(view, this, tr("Zoom to selected"), "ZOOM_ACTION", &DataTableView::onZoom);
    dataTableMenuAction(view, this, tr("Properties..."), "PROPERTIES_ACTION", &DataTableView::onProperties);
    addSeparator();
    QAction* remove = dataTableMenuAction(view, this, tr("Delete"), "DELETE_ACTION", &DataTableView::onDelete);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    // The default context is the whole window, where the key would also fire with the focus in a
    // neighbouring widget. This one needs the action on the view itself, hence the addAction()
    // below.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(remove);
}

} // namespace kvon
