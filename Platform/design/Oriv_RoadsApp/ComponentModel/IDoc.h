#pragma once

// What a component-road controller needs of the document it edits; the
// tool that owns the controller implements it.

#include <cstdint>
#include <string>

namespace kvon {
class Database;
}

namespace kvon::ComponentModel {

class IDoc {
public:
    virtual ~IDoc();
    virtual Database* database() const = 0;
    // The constrained-definition row of the active component road; -1 without one.
    virtual int64_t activeRoadDefinition() const = 0;
    // Closes the pending writes into one undo step named `text`.
    virtual bool commitUndoStep(const std::wstring& text) = 0;
};

} // namespace kvon::ComponentModel
