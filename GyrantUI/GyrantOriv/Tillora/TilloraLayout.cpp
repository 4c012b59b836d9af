/*
 * Holds the constant data of the seven navigation wheels, with no behaviour beyond a lookup. Each
 * wheel has an array of rows, one per region, and the layouts table joins that array to the
 * wheel's map, background, overlay and menu ids. GetTilloraLayout hands out an entry by wheel
 * type, and BuildWheel turns its rows into menu regions in array order. Several rows may share a
 * key colour; the Disabled flag then decides which of them a hit can select.
 */
#include "TilloraLayout.h"

namespace Gyrant {

// A named namespace: the short table names stay clear of unity batches.
namespace tilloraLayoutData {

using R = TilloraLayoutRow;
// Zero cannot stand for "none", as it is a real id: the Center rows use tooltip 0. Args left out
// become 0 too, so rows without limit messages spell out N.
constexpr int N = 109; // no string
// A disabled row still becomes a region with its own listener, but hit tests pass over it.
constexpr int D = R::Disabled;
constexpr int W = R::NoWrap;
// RZ and SL belong in the tooltip flag column, D and W in the flags column. Both pairs have the
// values 1 and 2, so a swap compiles without a word.
constexpr int RZ = R::WhenRectangleZoom;
constexpr int SL = R::WhenShiftLookAt;

// colour, listener, args, image, caption, tooltip, flag, flagged tooltip,
// tool label, cursor, flags, type
const R basicViewObject[] = {
    {{0, 1, 1}, R::Close, {}, 19, N, 22, 0, N, N, 26, 0, 1},
    {{0, 0.5, 0}, R::Menu, {}, 20, N, 23, 0, N, N, 26, 0, 4},
    {{1, 1, 0}, R::Rewind, {}, 21, N, 26, 0, N, N, 0, 0, 7},
    {{0, 0, 1}, R::Center, {40}, 22, N, 21, 0, N, 48, 26, W, 0},
    {{1, 0, 0}, R::Orbit, {42, N, 1}, 23, N, 24, 0, N, 51, 1, 0, 5},
    {{0, 1, 0}, R::Zoom, {40, 30, 31, 1, 0}, 24, N, 27, 0, N, 56, 2, 0, 10},
};

const R basicTourBuilding[] = {
    {{0, 1, 1}, R::Close, {}, 28, N, 14, 0, N, N, 26, 0, 1},
    {{0, 0.5, 0}, R::Menu, {}, 29, N, 17, 0, N, N, 26, 0, 4},
    {{0, 0, 1}, R::Rewind, {}, 30, N, 18, 0, N, N, 0, 0, 7},
    {{0, 1, 0}, R::Forward, {}, 31, N, 15, 0, N, N, 0, 0, 2},
    {{1, 0, 0}, R::Look, {}, 32, N, 16, 0, N, 50, 4, 0, 3},
    {{1, 1, 0}, R::Height, {}, 33, N, 19, 0, N, N, 0, 0, 9},
};

// Rows with the same colour and image are alternatives for one wedge. Blue has Orbit, PivotPick
// and Roll, of which Orbit alone starts enabled.
const R fullNavigation[] = {
    {{0, 1, 1}, R::Close, {}, 37, N, 1, 0, N, N, 26, 0, 1},
    {{0.5, 0, 0.5}, R::Menu, {}, 38, N, 4, 0, N, N, 26, 0, 4},
    {{1, 0, 0}, R::Rewind, {}, 39, N, 7, 0, N, N, 0, 0, 7},
    {{0, 0, 1}, R::Orbit, {42, 36, 0}, 40, N, 5, 0, N, 51, 1, 0, 5},
    {{0, 0, 1}, R::PivotPick, {}, 40, N, 5, 0, N, 51, 26, D | W, 5},
    {{0, 0, 1}, R::Roll, {}, 40, N, 5, 0, N, N, 0, D, 5},
    {{1, 1, 0}, R::Zoom, {42, N, N, 0, 1}, 41, N, 11, RZ, 12, 56, 2, 0, 10},
    {{0, 1, 0}, R::Pan, {}, 42, N, 6, 0, N, 52, 3, 0, 6},
    {{0, 0, 0.5}, R::LookMove, {1}, 43, N, 3, SL, 13, 50, 4, 0, 3},
    {{0.5, 0, 0}, R::Walk, {}, 44, N, 9, 0, N, N, 6, 0, 8},
    {{0.5, 0, 0}, R::Height, {}, 44, N, 9, 0, N, N, 0, D, 8},
    {{0, 0.5, 0}, R::Height, {}, 45, N, 8, 0, N, N, 0, 0, 9},
    {{0.5, 0.5, 0.5}, R::Center, {42}, 46, N, 0, 0, N, 48, 26, W, 0},
};

// Zoom's args {40, N, N, 0, 1} read: pivot label 40, no limit messages, not toward the scene,
// rectangle allowed.
const R twoD[] = {
    {{0, 1, 1}, R::Close, {}, 75, N, 1, 0, N, N, 26, 0, 1},
    {{0, 0.5, 0}, R::Menu, {}, 76, N, 4, 0, N, N, 26, 0, 4},
    {{0, 0, 1}, R::Rewind, {}, 73, N, 7, 0, N, N, 0, 0, 7},
    {{1, 0, 0}, R::Zoom, {40, N, N, 0, 1}, 74, N, N, 0, N, 56, 2, 0, 10},
    {{0, 1, 0}, R::Pan, {}, 72, N, N, 0, N, 52, 3, 0, 6},
};

// The Marker row must stay first: hit tests read the Tolerant flag from the first region alone. It
// is disabled and has no image, so it never becomes the lit wedge.
const R miniViewObject[] = {
    {{1, 0, 1}, R::Marker, {}, -1, N, N, 0, N, N, 26, D | R::Tolerant, -1},
    {{1, 0, 0}, R::Rewind, {}, 49, 65, 26, 0, N, N, 0, 0, 7},
    {{0, 0, 1}, R::Orbit, {42, 36, 0}, 50, 63, 24, 0, N, 51, 1, 0, 5},
    {{0, 0, 1}, R::PivotPick, {}, 50, 63, 24, 0, N, 51, 26, D, 5},
    {{0, 0, 1}, R::Roll, {}, 50, 63, 24, 0, N, N, 0, D, 5},
    {{1, 1, 0}, R::Zoom, {42, N, N, 0, 1}, 51, 67, 27, RZ, 12, 56, 2, 0, 10},
    {{0, 1, 0}, R::Pan, {}, 52, 64, 25, 0, N, 52, 3, 0, 6},
};

const R miniTourBuilding[] = {
    {{0.5, 0, 0.5}, R::Marker, {}, -1, N, N, 0, N, N, 26, D | R::Tolerant, -1},
    {{0.5, 0, 0}, R::Walk, {}, 55, 66, 20, 0, N, N, 6, 0, 8},
    {{0.5, 0, 0}, R::Height, {}, 55, 66, 20, 0, N, N, 0, D, 8},
    {{0, 0, 0.5}, R::LookMove, {1}, 57, 62, 16, SL, 13, 50, 4, 0, 3},
    {{0, 0.5, 0}, R::Height, {}, 56, 61, 19, 0, N, N, 0, 0, 9},
    {{1, 0, 0}, R::Rewind, {}, 58, 65, 18, 0, N, N, 0, 0, 7},
};

const R miniFullNavigation[] = {
    {{0.5, 0, 0.5}, R::Marker, {}, -1, N, N, 0, N, N, 26, D | R::Tolerant, -1},
    {{1, 0, 0}, R::Rewind, {}, 61, 65, 7, 0, N, N, 0, 0, 7},
    {{0, 0, 1}, R::Orbit, {42, 36, 0}, 62, 63, 5, 0, N, 51, 1, 0, 5},
    {{0, 0, 1}, R::PivotPick, {}, 62, 63, 5, 0, N, 51, 26, D | W, 5},
    {{0, 0, 1}, R::Roll, {}, 62, 63, 24, 0, N, N, 0, D, 5},
    {{1, 1, 0}, R::Zoom, {42, N, N, 0, 1}, 63, 67, 11, RZ, 12, 56, 2, 0, 10},
    {{0, 1, 0}, R::Pan, {}, 64, 64, 6, 0, N, 52, 3, 0, 6},
    {{0.5, 0, 0}, R::Walk, {}, 66, 66, 9, 0, N, N, 6, 0, 8},
    {{0.5, 0, 0}, R::Height, {}, 66, 66, 9, 0, N, N, 0, D, 8},
    {{0, 0, 0.5}, R::LookMove, {1}, 67, 62, 3, SL, 13, 50, 4, 0, 3},
    {{0, 0.5, 0}, R::Height, {}, 68, 61, 8, 0, N, N, 0, 0, 9},
    {{0.5, 0.5, 0}, R::Center, {42}, 65, 59, 0, 0, N, 48, 26, W, 0},
};

// Takes the length from the array type, so a row added to a table is counted without further
// edits.
template <int n> constexpr int countOf(const R (&)[n])
{
    return n;
}

// The index is the wheel type, so the order is fixed: BuildWheel treats types 0 and 1 as the basic
// wheels. Type 3, for example, gives map 70, background 71, overlay 69, menu 3 and cursor 26.
const TilloraLayout layouts[7] = {
    {17, 18, 16, 1, 26, basicViewObject, countOf(basicViewObject)},
    {26, 27, 25, 0, 26, basicTourBuilding, countOf(basicTourBuilding)},
    {35, 36, 34, 2, 26, fullNavigation, countOf(fullNavigation)},
    {70, 71, 69, 3, 26, twoD, countOf(twoD)},
    {47, 48, -1, 2, 0, miniViewObject, countOf(miniViewObject)},
    {53, 54, -1, 2, 0, miniTourBuilding, countOf(miniTourBuilding)},
    {59, 60, -1, 2, 0, miniFullNavigation, countOf(miniFullNavigation)},
};

} // namespace tilloraLayoutData

// The result points into static data: it stays valid for the whole run and must not be deleted.
const TilloraLayout* GetTilloraLayout(int type)
{
    return type >= 0 && type < 7 ? &tilloraLayoutData::layouts[type] : nullptr;
}

} // namespace Gyrant
