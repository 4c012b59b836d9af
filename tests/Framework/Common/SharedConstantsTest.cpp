// The shared constant headers: the values that readers on the other side of
// a message, a file or an action lookup match byte for byte.

#include <Framework/Common/ComponentKeys.h>
#include <Framework/Common/ComponentRoadGizmoTags.h>
#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Framework/Common/DisplayUnitsSettingsKeys.h>
#include <Framework/Common/DrawToolPreviewNames.h>
#include <Framework/Common/EffectNames.h>
#include <Framework/Common/FeatureUpdateKeys.h>
#include <Framework/Common/GradingPathKeys.h>
#include <Framework/Common/NamePatterns.h>
#include <Framework/Common/RoadComponentActionIds.h>
#include <Framework/Common/StoryboardIds.h>
#include <Framework/Common/WaypointKeys.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

namespace DG = kvon::DesignGeometry;
namespace Tags = kvon::ComponentRoadGizmoTags;

// The level names are compared as one list in a fixed order, so a new level needs an entry at the
// same place in both lists.
TEST(SharedConstants, DesignGeometryLevelsAndSequences)
{
    const std::vector<std::string> levels = {DG::Level_Asset, DG::Level_Markup, DG::Level_MarkupGrip,
                                             DG::Level_ContextualElement, DG::Level_Grip,
                                             DG::Level_ContextualGripCrossDimensioning, DG::Level_PIGrip};
    const std::vector<std::string> expected = {"AssetLevel", "MarkupLevel", "MarkupGripLevel", "ContextualElementLevel",
                                               "GripLevel", "ContextualGripCrossDimensioningLevel", "PIGripLevel"};
    EXPECT_EQ(levels, expected);
    // The length adds up from the parts of the name: 10 for Contextual, 4 for Grip, 5 for Cross,
    // 12 for Dimensioning and 5 for Level make 36.
    EXPECT_EQ(DG::Level_ContextualGripCrossDimensioning.size(), 36u);

    // Odd lengths, the separator 1001 at every second place.
    const std::vector<std::pair<const std::vector<int>*, size_t>> sequences = {
        {&DG::ElementSequence_LAL, 5},   {&DG::ElementSequence_AAL, 5}, {&DG::ElementSequence_LAA, 5},
        {&DG::ElementSequence_AAA, 5},   {&DG::ElementSequence_LSASL, 9}, {&DG::ElementSequence_AA, 3},
        {&DG::ElementSequence_AL, 3},    {&DG::ElementSequence_LA, 3}, {&DG::ElementSequence_Custom, 5}};
    // The table holds pointers to the header's own vectors, so the constants themselves are
    // examined. A sequence of n elements has n - 1 separators between them, 2n - 1 values in all:
    // three elements give 5, five give 9.
    for (const auto& [sequence, length] : sequences) {
        // A wrong length must end the test here, since the loop below indexes up to the expected
        // length and not the real one.
        ASSERT_EQ(sequence->size(), length);
        // Separators sit at the odd indexes; for length 9 these are 1, 3, 5 and 7, and the
        // sequence starts and ends with an element.
        for (size_t i = 1; i < length; i += 2)
            EXPECT_EQ((*sequence)[i], 1001);
    }
    // Without the separators this reads 1, 3, 2, 3, 1, the same value wherever the name repeats a
    // letter.
    EXPECT_EQ(DG::ElementSequence_LSASL, (std::vector<int>{1, 1001, 3, 1001, 2, 1001, 3, 1001, 1}));
    // The custom sequence uses element values of its own, 101 and 102, but shares the separator
    // with the others.
    EXPECT_EQ(DG::ElementSequence_Custom, (std::vector<int>{101, 1001, 102, 1001, 101}));
}

// The framework's feature-property manager names its messages by the design
// geometry keys; the core it talks to spells them on its side, and the
// protocol test drives the two together.
TEST(SharedConstants, MessageAndRecipeKeys)
{
    // Constants from several headers share one table, and a further key needs only a row. The text
    // can't be derived from the constant's name: IsChecked holds a lower-case isChecked behind a
    // prefix, and CreateNewUiELem is matched with its capitals as they stand, so tidying the
    // spelling fails here.
    const std::pair<const std::string&, const char*> keys[] = {
        {DG::Msg_AttrKey, "AttrKey"},
        {DG::Msg_AffectedCIDS, "AffectedCIDS"},
        {DG::Msg_DirtyBBox, "DirtyBBox"},
        {DG::Msg_CreateNewUiELem, "CreateNewUiELem"},
        {DG::Msg_ResyncWithChangeInfoDom_SkipOverrideBindingHandler,
         "ResyncWithChangeInfoDom_SkipOverrideBindingHandler"},
        {DG::Msg_RestoreCursor, ""},
        {DG::Msg_ContextMenu_MenuClicked, "ContextMenu_MenuClicked"},
        {kvon::ContextMenuRecipe::IsChecked, "ContextMenu_isChecked"},
        {kvon::ContextMenuRecipe::SubMenu, "ContextMenu_subMenu"},
        {kvon::Waypoint::WayPointType, "WayPointType"},
        {kvon::GradingKeys::StartMovingDaylight, "StartMovingDaylight"},
        {kvon::FeatureUpdateKeys::HandlerContext, "handlerContext"},
        {kvon::FeatureUpdateKeys::UpdatedTunnelIds, "updatedTunnelIds"},
        {kvon::DisplayUnits::UnitType_LengthDistance, "Length / Distance"},
        {kvon::DisplayUnits::UnitType_WidthDiameter, "Width / Diameter"},
        {kvon::EmptyStoryboardId, ""},
    };
    // The key is a std::string, so the comparison is by content and case, not by address.
    for (const auto& [key, value] : keys)
        EXPECT_EQ(key, value);
    // The waypoint header's own copies equal the status-line keys.
    EXPECT_EQ(kvon::Waypoint::AttrKey, DG::Msg_AttrKey);
    // The two settings paths are pinned by their length, 31 and 33 characters.
    EXPECT_EQ(kvon::DisplayUnits::UserSettingsPath.size(), 31u);
    EXPECT_EQ(kvon::DisplayUnits::DefaultSettingsPath.size(), 33u);
    EXPECT_EQ(kvon::RoadComponentActions::ConvertToComponentRoad,
              QStringLiteral("RoadComponentModel_ConvertToComponentRoad_Action_ID"));
}

TEST(SharedConstants, GizmoTagsAndEffects)
{
    // From here on the text constants are compared with wide literals, unlike the narrow message
    // keys above.
    EXPECT_EQ(kvon::Effects::SolidColorEffect, L"SolidColorEffect");
    // Each tag starts with a dot, and the bumpout tags extend the replace tags by one more part.
    EXPECT_EQ(Tags::AssemblyBoundaryDiff, L".Assembly.boundary.diff");
    EXPECT_EQ(Tags::AssemblyMeshDiff, L".Assembly.mesh.diff");
    EXPECT_EQ(Tags::AssemblyBoundaryReplace, L".Assembly.boundary.replace");
    EXPECT_EQ(Tags::AssemblyMeshReplace, L".Assembly.mesh.replace");
    EXPECT_EQ(Tags::AssemblyBoundaryReplaceBumpout, L".Assembly.boundary.replace.bumpout");
    EXPECT_EQ(Tags::AssemblyMeshReplaceBumpout, L".Assembly.mesh.replace.bumpout");
    EXPECT_EQ(Tags::SnapGuideColor, kvon::Color(32, 32, 32, 100));
    // An identifier can't begin with a digit, so the constant spells out Three where its text has
    // 3.
    EXPECT_EQ(kvon::DrawToolPreview::ThreePtCurveCenterPoint, L"3PtCurve_CenterPoint");
    // The default key pairs type 1 with component -1; code that compares against this key depends
    // on both numbers.
    EXPECT_EQ(kvon::ComponentKeys::DefaultTypeComponentKey.type(), 1);
    EXPECT_EQ(kvon::ComponentKeys::DefaultTypeComponentKey.component(), -1);
    EXPECT_EQ(kvon::ComponentKeys::Bitts, L"Bitts");
}

TEST(SharedConstants, NamePatternRefusesControlSpaceAndSpecialCharacters)
{
    EXPECT_EQ(kvon::NamePatterns::SpecialCharacters.size(), 13);
    // Matching records its state in the QRegExp object, so a local copy does the work and the
    // shared constant is left alone.
    QRegExp name = kvon::NamePatterns::ValidName;
    // One name covers letters in both cases, digits, underscore, hyphen and dot, all of which have
    // to stay allowed.
    EXPECT_TRUE(name.exactMatch(QStringLiteral("Road_12-a.b")));
    // Each sample has a single refused character beside ordinary letters, so a failure points to
    // that character. The tab and 0x7f stand for control characters at both ends of the ASCII
    // range.
    for (const QString& bad : {QStringLiteral("a b"), QStringLiteral("a\tb"), QStringLiteral("a\\b"),
                               QStringLiteral("a=b"), QStringLiteral("a\"b"), QStringLiteral("a\x7f")})
        EXPECT_FALSE(name.exactMatch(bad)) << bad.toStdString();
    // Semicolon and comma both separate: the text splits into a, b and c, and would give only two
    // pieces if either were not recognised.
    EXPECT_EQ(QStringLiteral("a;b,c").split(kvon::NamePatterns::ListSeparators).size(), 3);
}
