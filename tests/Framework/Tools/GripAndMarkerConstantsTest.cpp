// Colours of grip glyphs and station pickers as the graphics library gets
// them, and the files of the terrain-overlay reference-point markers.

#include <Framework/Tools/DrawTools/CFGripGlyphDefaults.h>
#include <Framework/Tools/DrawTools/StationPickerColors.h>
#include <Framework/Tools/TerrainOverlayMarkers.h>

#include <gtest/gtest.h>

namespace Markers = kvon::TerrainOverlayMarkers;
namespace Picker = kvon::StationPickerColors;

// Compares the colour constants with their eight-bit forms, and the marker names and paths with
// literal texts. The colours go through kvon::Color::fromFloats, so the table fixes the rounding
// of the conversion as well as the constants. The paths go through MarkerFilePath with one model
// name and a changing folder.
TEST(GripAndPickerColors, EightBitChannels)
{
    const struct {
        const kvon::Vec<4, float>& colour;
        kvon::Color bytes;
    } cases[] = {
        {kvon::CFGripGlyphDefaultColor, kvon::Color(0, 179, 179, 255)},
        {Picker::PickedStation, kvon::Color(255, 255, 0, 255)},
        {Picker::CurrentStation, kvon::Color(128, 255, 255, 255)},
        {Picker::Band, kvon::Color(102, 26, 230, 51)}, // 0.9 gives 230 in single precision
        {Picker::ToolHighlight, kvon::Color(128, 255, 255, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvon::Color::fromFloats(c.colour), c.bytes);
    // Both have the same bytes in the table, so only the addresses show that they are two objects
    // and not one under two names.
    EXPECT_NE(&Picker::CurrentStation, &Picker::ToolHighlight);
    EXPECT_FLOAT_EQ(kvon::CFGripGlyphDefaultSize, 0.85f);
}

TEST(TerrainOverlayMarkers, PathsJoinTheAssetsFolderWithOneSeparator)
{
    EXPECT_EQ(Markers::OverlayMarkerModel, L"POI/Pushpin_Blue.sff");
    EXPECT_EQ(Markers::ModelMarkerModel, L"POI/Pushpin_Orange.sff");
    const struct {
        const wchar_t* folder;
        const wchar_t* path;
    } cases[] = {
        {L"/m/assets", L"/m/assets/POI/Pushpin_Blue.sff"}, // no trailing separator: one is added
        {L"/m/assets/", L"/m/assets/POI/Pushpin_Blue.sff"},
        {L"", L""},
    };
    // An empty folder has to give an empty path, not "/POI/Pushpin_Blue.sff", which would point at
    // the root of the file system.
    for (const auto& c : cases)
        EXPECT_EQ(Markers::MarkerFilePath(c.folder, Markers::OverlayMarkerModel), c.path);
    EXPECT_EQ(Markers::RefPointShapeName(true, 1), L"overlay reference point1");
    EXPECT_EQ(Markers::RefPointShapeName(false, 2), L"model reference point2");
}
