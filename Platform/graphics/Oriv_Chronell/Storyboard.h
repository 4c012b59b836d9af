#pragma once

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon {

// One storyboard of a timeline: its id (letters, digits, '-' and '_'; also
// its file name), its display name and the rest of its JSON as stored.
struct Storyboard {
    std::string id;
    std::string name; // UTF-8
    Dom content;      // the whole stored object; "id" and "name" follow the fields above
};

} // namespace kvon
