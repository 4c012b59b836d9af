#pragma once

// The document's selection set: the model core's selection set made a
// QObject whose Qt signals repeat its three notifications, so Qt code can
// connect to them. Every query and change is the base's.

#include <Framework/Signals/signals.h>

#include <Oriv_CoreAPI/SelectionSet.h>

#include <QObject>

#include <memory>
#include <vector>

// A cast of the wrapper to "kvon::api::SelectionSet" gives the base.
Q_DECLARE_INTERFACE(kvon::api::SelectionSet, "kvon::api::SelectionSet")

namespace kvon {

class Database;

class SelectionSet : public QObject, public api::SelectionSet {
    Q_OBJECT
    Q_INTERFACES(kvon::api::SelectionSet)

public:
    explicit SelectionSet(const Database* db, QObject* parent = nullptr);
    // Waits until no repetition of a notification is still running.
    ~SelectionSet() override;

Q_SIGNALS:
    // The signals are also their plain emitters.
    void SelectionWillChange();
    void SelectionChanged();
    void SelectableClassIDsHaveChanged();

private:
    std::vector<std::shared_ptr<signals::connection>> m_connections;
};

} // namespace kvon
