#pragma once

// The registry of graph panels: one panel per kind of graph, made on first
// demand by the creator registered for that kind and shared with every
// caller. Main thread only; only the singleton's creation is thread-safe.

#include <functional>
#include <map>
#include <memory>

namespace kvon::GraphFramework {

class GraphPanel;

enum class GraphType : int { ProfileView = 0 };

class GraphFactory {
public:
    using Creator = std::function<std::shared_ptr<GraphPanel>()>;

    static GraphFactory& Instance();

    // False, keeping the first creator, when the kind has one already.
    bool registerGraph(GraphType type, Creator creator);
    // The cached panel (also an empty one); otherwise the creator's result,
    // cached. Empty without a creator, and then nothing is cached.
    std::shared_ptr<GraphPanel> getGraph(GraphType type);
    // The cached panel only: never makes one.
    std::shared_ptr<GraphPanel> findGraph(GraphType type) const;
    // Drops the creator and leaves an empty panel in the cache.
    void unregisterGraph(GraphType type);
    // Drops every cached panel; the creators stay.
    void clearAll();

private:
    GraphFactory() = default;
    ~GraphFactory() = default;

    std::map<GraphType, std::shared_ptr<GraphPanel>> m_panels;
    std::map<GraphType, Creator> m_creators;
};

} // namespace kvon::GraphFramework
