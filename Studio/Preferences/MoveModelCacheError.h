#pragma once

// How a move of the cloud model cache ended.
enum MoveModelCacheError {
    NoError = 0,            // moved, or the old folder did not exist
    OldCacheNotCleaned = 1, // moved, files remain in the old folder
    MoveFailed = 2,         // not moved; the new folder holds nothing of it
    NewCacheNotCleaned = 3, // not moved; files remain in the new folder
    NotEnoughDiskSpace = 4  // the new folder's file system lacks room
};
