#include "StackModuleConnections.h"

#include <UIPlatform/API/LayoutManagement/ISelectionSetHelper.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <QCoreApplication>
#include <QMetaObject>

namespace kvon {

void LeaveStack(const std::shared_ptr<StackClient>& client, const std::vector<signals::connection>& connections)
{
    client->releaseStack();
    if (std::shared_ptr<StackFeature> feature = StackFeature::Get())
        feature->unregisterStackClient(client);
    for (const signals::connection& c : connections)
        c.disconnect(true);
}

std::vector<signals::connection> ConnectStackModule(ISelectionSetHelper& helper, std::function<void()> selected,
                                                    std::function<void()> rebuild)
{
    std::vector<signals::connection> connections;
    connections.push_back(helper.modelChanged.connect([selected](bool) { selected(); }));
    connections.push_back(helper.unitsChanged.connect([rebuild] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), rebuild, Qt::QueuedConnection);
    }));
    return connections;
}

} // namespace kvon
