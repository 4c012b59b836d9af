#include "ConvertToComponentRoadToolContextMenu.h"

#include "ConvertToComponentRoadTool.h"

#include <QCoreApplication>

namespace kvon {

ConvertToComponentRoadToolContextMenu::ConvertToComponentRoadToolContextMenu(QObject* tool)
    : ComponentRoadContextMenuCommon(tool)
{
    const char* context = "kvon::ConvertToComponentRoadToolContextMenu";
    if (ConvertToComponentRoadTool* owner = ownerTool()) {
        addAction(QCoreApplication::translate(context, "Convert"), owner,
                  &ConvertToComponentRoadTool::convertToAssemblyStyle);
        addAction(QCoreApplication::translate(context, "All Styles"), owner,
                  &ConvertToComponentRoadTool::selectAllStyles);
        addAction(QCoreApplication::translate(context, "Cancel"), owner, &ConvertToComponentRoadTool::onExitTool);
    }
    setFocus();
}

ConvertToComponentRoadTool* ConvertToComponentRoadToolContextMenu::ownerTool() const
{
    return qobject_cast<ConvertToComponentRoadTool*>(tool());
}

} // namespace kvon
