#pragma once

// How a timeline reaches the document it belongs to.

#include <string>
#include <vector>

namespace kvon {

class DocumentAdapter {
public:
    virtual ~DocumentAdapter();

    // A storyboard edit is done: save the listed storyboards (null: all) and
    // record an undo step named `text`.
    virtual void undoCheckpoint(const wchar_t* text, const std::vector<std::string>* storyboardIds) = 0;
};

} // namespace kvon
