#pragma once

// Where the profile-view handlers draw: the canvas of the profile-view
// graph the graph registry holds at the moment of the call.

#include <Framework/Graphs/GraphCanvas.h>

#include <functional>
#include <memory>

class QWidget;

namespace kvon {
namespace DesignGeometry {

// Null without a profile-view graph (or before its canvas is built).
// Without `make` a graph not made yet is not made (for taking items off).
GraphCanvas* profileViewCanvas(bool make = true);
QWidget* profileViewWidget();

// The mouse hook one handler keeps on the profile-view graph of the moment.
// A graph replaced since went with its hooks: only the current one is told
// to drop it; a hook left on a graph that outlives its owner is never
// called again.
class ProfileViewGraphHook {
public:
    using Call = std::function<bool(const GraphCanvas::MouseInput&)>;
    ProfileViewGraphHook(const void* owner, int priority, Call call);
    ~ProfileViewGraphHook();
    ProfileViewGraphHook(const ProfileViewGraphHook&) = delete;
    ProfileViewGraphHook& operator=(const ProfileViewGraphHook&) = delete;

    // On the graph of the moment; nothing when it is bound there already.
    void bind();
    void unbind();

private:
    const void* m_owner;
    int m_priority;
    std::shared_ptr<Call> m_call;
    GraphCanvas* m_bound = nullptr;
};

} // namespace DesignGeometry
} // namespace kvon
