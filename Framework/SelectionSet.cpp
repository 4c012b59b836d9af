#include <Framework/SelectionSet.h>

namespace kvon {

SelectionSet::SelectionSet(const Database* db, QObject* parent)
    : QObject(parent)
    , api::SelectionSet(db)
{
    // Repeated synchronously on the thread that changed the selection; Qt
    // receivers on other threads get them queued by the usual rules.
    m_connections.push_back(std::make_shared<signals::connection>(
        selectionWillChange.connect([this] { Q_EMIT SelectionWillChange(); })));
    m_connections.push_back(std::make_shared<signals::connection>(
        selectionChanged.connect([this] { Q_EMIT SelectionChanged(); })));
    m_connections.push_back(std::make_shared<signals::connection>(
        selectableClassIDsHaveChanged.connect([this] { Q_EMIT SelectableClassIDsHaveChanged(); })));
}

SelectionSet::~SelectionSet()
{
    // No repetition may still be running into this object once it is gone.
    for (const std::shared_ptr<signals::connection>& c : m_connections)
        if (c)
            c->disconnect(true);
    m_connections.clear();
}

} // namespace kvon
