#include "ProfileViewGraph.h"

#include <Framework/Graphs/GraphCanvas.h>
#include <Framework/Graphs/GraphFactory.h>
#include <Framework/Graphs/GraphPanel.h>

namespace kvon {
namespace DesignGeometry {

GraphCanvas* profileViewCanvas(bool make)
{
    using namespace GraphFramework;
    GraphFactory& graphs = GraphFactory::Instance();
    const std::shared_ptr<GraphPanel> panel =
        make ? graphs.getGraph(GraphType::ProfileView) : graphs.findGraph(GraphType::ProfileView);
    return panel ? panel->graphCanvas() : nullptr;
}

QWidget* profileViewWidget()
{
    using namespace GraphFramework;
    const std::shared_ptr<GraphPanel> panel = GraphFactory::Instance().getGraph(GraphType::ProfileView);
    return panel ? panel->graphCanvasWidget() : nullptr;
}

} // namespace DesignGeometry
} // namespace kvon
