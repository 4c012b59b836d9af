#include "SimpleActiveToolHelper.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>

namespace kvon {

SimpleActiveToolHelper::SimpleActiveToolHelper(KvonView& view) : m_view(view)
{
    if (ToolManager* tools = view.GetToolManager())
        m_connections.push_back(QObject::connect(tools, &ToolManager::ActiveToolHasChanged, tools,
                                                 [this](Tool*) { onActiveToolChanged(); }, Qt::DirectConnection));
    if (KvonApplication* app = KvonApplication::Instance())
        m_connections.push_back(QObject::connect(app, &KvonApplication::UnitsChanged, app,
                                                 [this] { onUnitsChanged(); }, Qt::DirectConnection));
}

SimpleActiveToolHelper::~SimpleActiveToolHelper()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

} // namespace kvon
