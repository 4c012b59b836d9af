#pragma once

// The camera-navigation manager of one 3-D view. So far it carries only the
// reader of legacy animated-view files that the framework's storyboard
// upgrade calls; the rest comes with the navigation widgets.

#include <QString>

namespace Gyrant {
class Storyboard;
}

namespace kvon {

class KvonGyrantManager {
public:
    // Reads a legacy "Pelmara.xml" file into the storyboard (normally a new,
    // empty one). Needs no manager instance; never throws. False, with the
    // reason logged, when the file cannot be read.
    static bool ReadPelmaraState(const QString& path, Gyrant::Storyboard* storyboard);
};

} // namespace kvon
