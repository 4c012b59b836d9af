#pragma once

#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <vector>

namespace kvon {

// One tile of the global geographic tiling: at level L the globe is split
// into 2^(L+1) columns and 2^L rows of 180/2^L degrees, column 0 starting at
// longitude -180 and row 0 at latitude -90.
struct TileCoords {
    int level = 0;
    int x = 0;
    int y = 0;

    TileCoords() = default;
    TileCoords(int l, int tx, int ty) : level(l), x(tx), y(ty) {}

    bool isValid() const;

    // The tile's longitude-latitude region (x longitude, y latitude, degrees).
    BBox2d llRegion() const;

    // The tiles of `level` that a longitude-latitude box touches (edges
    // included), row by row; empty for an empty box.
    static std::vector<TileCoords> Covering(const BBox2d& llBox, int level);
    // How many tiles Covering would list, without listing them.
    static uint64_t CountCovering(const BBox2d& llBox, int level);

    bool operator==(const TileCoords& o) const { return level == o.level && x == o.x && y == o.y; }
    bool operator!=(const TileCoords& o) const { return !(*this == o); }
    bool operator<(const TileCoords& o) const
    {
        if (level != o.level)
            return level < o.level;
        if (y != o.y)
            return y < o.y;
        return x < o.x;
    }
};

} // namespace kvon
