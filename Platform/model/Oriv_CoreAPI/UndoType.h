#pragma once

namespace kvon {

// How a commit is stamped: default and both take the model's commit lock
// and stamp the registered tile caches with the new commit id; NoTileCache
// does neither (changes the tile caches do not depend on).
enum UndoType : int {
    UndoType_Default = 0,
    UndoType_NoTileCache = 1,
    UndoType_Both = 2,
};

} // namespace kvon
