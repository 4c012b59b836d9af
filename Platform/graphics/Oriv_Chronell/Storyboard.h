#pragma once

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon {

// An identifier of a storyboard; empty means none.
using TimelineID = std::string;

// One storyboard of a timeline: its id (letters, digits, '-' and '_'; also
// its file name), its display name and the rest of its JSON as stored. The
// timeline's storyboards are StoryboardQt, which also plays them.
struct Storyboard {
    virtual ~Storyboard() = default;

    std::string id;
    std::string name; // UTF-8
    Dom content;      // the whole stored object; "id" and "name" follow the fields above
};

} // namespace kvon
