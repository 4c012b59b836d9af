/*
 * Finds the canvas of the current profile-view graph and keeps one mouse hook on it. bind moves
 * the hook when the graph has been replaced, and unbind takes it off.
 */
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

ProfileViewGraphHook::ProfileViewGraphHook(const void* owner, int priority, Call call)
    : m_owner(owner), m_priority(priority), m_call(std::make_shared<Call>(std::move(call)))
{
}

ProfileViewGraphHook::~ProfileViewGraphHook()
{
    unbind();
}

void ProfileViewGraphHook::bind()
{
    GraphCanvas* graph = profileViewCanvas();
    if (!graph || graph == m_bound)
        return;
    unbind();
    m_bound = graph;
    // The graph gets only a weak pointer: once the hook object is gone the lock fails and the
    // input counts as not handled.
    const std::weak_ptr<Call> call = m_call;
    graph->addInputHook(
        m_owner,
        [call](const GraphCanvas::MouseInput& input) {
            const std::shared_ptr<Call> alive = call.lock();
            return alive && (*alive)(input);
        },
        m_priority);
}

void ProfileViewGraphHook::unbind()
{
    // m_bound may point to a graph that no longer exists, so it is compared with the current
    // canvas before it is used.
    if (m_bound && m_bound == profileViewCanvas(false))
        m_bound->removeInputHook(m_owner);
    m_bound = nullptr;
}

} // namespace DesignGeometry
} // namespace kvon
