// The components of a road on their own: where a component can be split,
// blocked ranges, pieces that would vanish, and the stored form read back
// (also when it is damaged).

#include "ComponentRoadTestSupport.h"

#include <array>
#include <cmath>
#include <functional>

namespace componentroadtest {

// References carry no id: initialize() gives them one, which the tests read back through
// sectionAt(). The left lane comes first, so index 0 is left and index 1 is right wherever a test
// picks a lane by position.
kvon::Dom twoLanes()
{
    kvon::Dom references = kvon::Dom::Array();
    for (const char* side : {"left", "right"}) {
        kvon::Dom r = kvon::Dom::Object();
        r["definition"] = "ComponentDefinition/Lane";
        r["side"] = side;
        references.append(r);
    }
    return references;
}

TEST(ComponentRoadModel, AComponentSplitsOnlyTwoUnitsInsideEitherEnd)
{
    struct Case {
        double length;
        double at;
        bool splits;
    };
    // The window runs from 2 after the start to 2 before the end, both included. Length 4.0 leaves
    // 2.0..2.0, a single station; length 3.9 would leave 2.0..1.9, so even its middle is refused.
    // Length 10 gives 2..8, with 1.9 and 8.1 just outside.
    const Case cases[] = {{3.9, 1.95, false}, {4.0, 2.0, true}, {4.0, 2.1, false}, {10.0, 1.9, false},
                          {10.0, 8.0, true},  {10.0, 8.1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " at " << c.at);
        cm::ComponentRoadModel road;
        ASSERT_TRUE(road.initialize(twoLanes(), 0.0, c.length));
        const int64_t lane = road.sectionAt(0.0)[0]["id"].asInt();
        double lower = 0.0, upper = 0.0;
        // Whether a window exists depends on the length alone, so the refused stations of the 10
        // unit lane still report one.
        EXPECT_EQ(road.splitWindow(lane, lower, upper), c.length >= 4.0);
        std::wstring why;
        EXPECT_EQ(road.splitComponent(lane, c.at, &why), c.splits) << QString::fromStdWString(why).toStdString();
        // Splitting one lane cuts the whole road there: one zone becomes two, and a refusal leaves
        // the one.
        EXPECT_EQ(road.zones().size(), c.splits ? 2u : 1u);
        if (c.splits) {
            EXPECT_EQ(road.zones()[0].end, c.at);
            // The earlier piece keeps the id it had. The road's end station still belongs to the
            // last zone, so the later piece can be read there.
            EXPECT_NE(road.sectionAt(c.length)[0]["id"].asInt(), lane) << "the later piece is a component of its own";
        }
    }
}

// A lane over 0..100 tapering in over 10 and out over 30: it splits only
// between 10 and 70; its middle piece, once cut off, between 2 units of its
// ends; a piece filled by its taper not at all.
TEST(ComponentRoadModel, ATapersLengthIsReservedFromTheSplitWindow)
{
    cm::ComponentRoadModel road;
    ASSERT_TRUE(road.initialize(twoLanes(), 0.0, 100.0));
    const int64_t lane = road.sectionAt(0.0)[0]["id"].asInt();
    // The flag picks the end: true tapers in from the start, false tapers out towards the end.
    ASSERT_TRUE(road.setComponentTransition(lane, true, 10.0));
    ASSERT_TRUE(road.setComponentTransition(lane, false, 30.0));
    // The stretches a ramp may not join.
    EXPECT_EQ(road.taperRanges(), (std::vector<std::pair<double, double>>{{0.0, 10.0}, {70.0, 100.0}}));
    double lower = 0.0, upper = 0.0;
    // Each side reserves the larger of the 2 units and its taper, not their sum: the lower bound
    // is max(2, 10) = 10, the upper 100 - max(2, 30) = 70.
    ASSERT_TRUE(road.splitWindow(lane, lower, upper));
    EXPECT_DOUBLE_EQ(lower, 10.0);
    EXPECT_DOUBLE_EQ(upper, 70.0);
    for (const double refused : {5.0, 75.0}) {
        std::wstring why;
        EXPECT_FALSE(road.splitComponent(lane, refused, &why)) << refused;
    }
    // The cut at 40 leaves the taper in on the earlier piece and the taper out on the later one,
    // so each new window has one side set by a taper and one by the 2 units: 10..40 - 2 and 40 +
    // 2..70.
    ASSERT_TRUE(road.splitComponent(lane, 40.0));
    const int64_t later = road.sectionAt(100.0)[0]["id"].asInt();
    ASSERT_TRUE(road.splitWindow(lane, lower, upper));
    EXPECT_DOUBLE_EQ(lower, 10.0);
    EXPECT_DOUBLE_EQ(upper, 38.0) << "the first piece ends at the cut, not in a taper";
    ASSERT_TRUE(road.splitWindow(later, lower, upper));
    EXPECT_DOUBLE_EQ(lower, 42.0);
    EXPECT_DOUBLE_EQ(upper, 70.0);

    cm::ComponentRoadModel tapered;
    ASSERT_TRUE(tapered.initialize(twoLanes(), 0.0, 20.0));
    const int64_t short_ = tapered.sectionAt(0.0)[0]["id"].asInt();
    ASSERT_TRUE(tapered.setComponentTransition(short_, true, 19.0));
    // The lower bound would be 19 and the upper 20 - 2 = 18, so the window is empty although the
    // taper itself fits in the lane.
    EXPECT_FALSE(tapered.splitWindow(short_, lower, upper)) << "19 reserved, 2 kept at the end: no station left";
}

// Refusals are checked against the whole stored form, so an edit that cuts a zone first and gives
// up afterwards would show.
TEST(ComponentRoadModel, BlockedRangesAndVanishingPiecesAreRefusedWhole)
{
    cm::ComponentRoadModel road;
    ASSERT_TRUE(road.initialize(twoLanes(), 0.0, 100.0));
    road.setBlockedRanges({{40.0, 60.0}});
    kvon::Dom barrier = kvon::Dom::Object();
    barrier["definition"] = "ComponentDefinition/Barrier";
    // Taken after the blocked range is set, so that the comparisons below cover the refused edits
    // and nothing else.
    const kvon::Dom before = road.toDom();
    std::wstring why;
    // Overlapping the blocked range in part is enough: 30..45 only reaches into 40..60.
    EXPECT_FALSE(road.insertComponent(1, barrier, 30.0, 45.0, nullptr, &why));
    EXPECT_EQ(why, L"The range lies on a structure of the road and cannot be changed.");
    EXPECT_FALSE(road.splitAssembly(50.0, &why));
    // This range is clear of the blocked one, so its length of 0.005 is what refuses it.
    EXPECT_FALSE(road.insertComponent(1, barrier, 10.0, 10.005, nullptr, &why));
    EXPECT_EQ(why, L"The range is too short: a piece of the road would vanish.");
    // The range 10..20 is fine here; the reference is refused because it names no definition.
    EXPECT_FALSE(road.insertComponent(1, kvon::Dom::Object(), 10.0, 20.0, nullptr, &why));
    EXPECT_EQ(road.toDom(), before);

    // Nothing of a zone over the blocked range changes either.
    EXPECT_FALSE(road.flipComponent(road.sectionAt(50.0)[0]["id"].asInt(), &why));
    EXPECT_EQ(road.toDom(), before);
    // The id 0 is only a filler: placing a decoration gives it its own id, returned through the
    // pointer when there is one.
    EXPECT_TRUE(road.placeDecoration({0, "Furniture/Lamp", 1.0, 45.0, 55.0, 3.0}, nullptr, &why))
        << "decorations may stand on a structure";

    // The last component of a zone stays.
    cm::ComponentRoadModel open;
    // A second road without blocked ranges, since on the first one the block would refuse the
    // deletion before the rule on the last component is reached.
    ASSERT_TRUE(open.initialize(twoLanes(), 0.0, 100.0));
    ASSERT_TRUE(open.deleteComponent(open.sectionAt(0.0)[0]["id"].asInt(), &why));
    // After the first deletion the right lane has moved up to index 0, so this asks for the one
    // component left.
    EXPECT_FALSE(open.deleteComponent(open.sectionAt(0.0)[0]["id"].asInt(), &why));
    EXPECT_EQ(why, L"A zone of the road cannot lose its last component.");
}

TEST(ComponentRoadModel, RefusedEndsAndTapersLeaveTheRoadWholeAndACutKeepsEachTaperOnce)
{
    cm::ComponentRoadModel road;
    ASSERT_TRUE(road.initialize(twoLanes(), 0.0, 100.0));
    const int64_t left = road.sectionAt(0.0)[0]["id"].asInt();
    const int64_t right = road.sectionAt(0.0)[1]["id"].asInt();
    ASSERT_TRUE(road.setComponentTransition(left, true, 30.0));
    const kvon::Dom before = road.toDom();
    struct Case {
        // Edits run through a function so that one loop can check the refusal, its message and the
        // unchanged road for each of them.
        std::function<bool(cm::ComponentRoadModel&, std::wstring&)> edit;
        const wchar_t* why;
    };
    const Case cases[] = {
        {[&](auto& r, auto& w) {
             // The block is lifted again before returning, because the cases share one road and
             // the later ones must be refused for their own reasons. Ending the lane at 50 would
             // change 50..100, which overlaps 40..60.
             r.setBlockedRanges({{40.0, 60.0}});
             const bool done = r.setComponentEnd(left, 50.0, &w);
             r.setBlockedRanges({});
             return done;
         },
         L"The range lies on a structure of the road and cannot be changed."},
        {[&](auto& r, auto& w) { return r.setComponentStart(left, 80.0, &w); },
         L"The component would be shorter than its transitions."},
        {[&](auto& r, auto& w) { return r.setComponentTransition(left, false, 80.0, &w); },
         L"The transition would be longer than the component's end piece."},
        {[&](auto& r, auto& w) { return r.setComponentTransition(right, true, -1.0, &w); },
         L"The transition length must be a positive number."},
        {[&](auto& r, auto& w) { return r.setComponentStart(99, 10.0, &w); }, L"The component is not on this road."},
    };
    // The left lane holds a taper in of 30. Starting it at 80 would leave 20 units for those 30,
    // and a taper out of 80 would need 30 + 80 = 110 of its 100 units. Id 99 belongs to no
    // component.
    for (const Case& c : cases) {
        std::wstring why;
        EXPECT_FALSE(c.edit(road, why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(road.toDom().ToJson(), before.ToJson());
    }
    // A zone that would be left with no component refuses the move.
    ASSERT_TRUE(road.deleteComponent(right));
    std::wstring why;
    // Only the left lane remains, so moving its start to 20 would leave 0..20 empty. Its taper of
    // 30 would still fit in the remaining 80, so the length rule is not what refuses it.
    EXPECT_FALSE(road.setComponentStart(left, 20.0, &why));
    EXPECT_EQ(why, L"A zone of the road cannot lose its last component.");

    // Cut inside the taper: the earlier piece keeps it, shortened to fit; the later has none.
    ASSERT_TRUE(road.splitAssembly(20.0));
    ASSERT_EQ(road.zones().size(), 2u);
    EXPECT_DOUBLE_EQ(road.zones()[0].references[0]["transitionIn"].asDouble(), 20.0);
    // The member has to be absent, not merely zero.
    EXPECT_FALSE(road.zones()[1].references[0].has("transitionIn"));
}

TEST(ComponentRoadModel, ATaperNarrowsItsComponentFromNothingToItsWholeWidthAcrossZones)
{
    // The left lane tapers in over 20 units and the right lane out over 10;
    // the cut at 50 leaves both lanes running on through two zones.
    cm::ComponentRoadModel road;
    ASSERT_TRUE(road.initialize(twoLanes(), 0.0, 100.0));
    const int64_t left = road.sectionAt(0.0)[0]["id"].asInt();
    const int64_t right = road.sectionAt(0.0)[1]["id"].asInt();
    ASSERT_TRUE(road.setComponentTransition(left, true, 20.0));
    ASSERT_TRUE(road.setComponentTransition(right, false, 10.0));
    ASSERT_TRUE(road.splitAssembly(50.0));
    ASSERT_EQ(road.zones().size(), 2u);
    // Breaks are the ends of the zone and the stations where a taper begins or ends within it: 20
    // is the end of the taper in, 90 = 100 - 10 the start of the taper out. An index past the last
    // zone gives an empty list.
    EXPECT_EQ(road.drawnBreaks(0), (std::vector<double>{0.0, 20.0, 50.0}));
    EXPECT_EQ(road.drawnBreaks(1), (std::vector<double>{50.0, 90.0, 100.0}));
    EXPECT_TRUE(road.drawnBreaks(2).empty());

    struct Case {
        double station;
        // Index of the zone expected at the station; a station on a cut belongs to the later zone,
        // the road's end to the last.
        size_t zone;
        double left, right; // shares of width; 1 draws no factor
    };
    // The share grows linearly along the taper: 5 of 20 units in gives 0.25, and 95 lies 5 units
    // before the end of a taper of 10, which gives 0.5. At the cut both lanes are at full width,
    // as neither taper reaches it.
    const Case cases[] = {{0.0, 0, 0.0, 1.0},  {5.0, 0, 0.25, 1.0}, {20.0, 0, 1.0, 1.0}, {50.0, 1, 1.0, 1.0},
                          {90.0, 1, 1.0, 1.0}, {95.0, 1, 1.0, 0.5}, {100.0, 1, 1.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "station " << c.station);
        EXPECT_EQ(road.zoneAt(c.station), c.zone);
        const kvon::Dom drawn = road.drawnReferencesAt(c.zone, c.station);
        ASSERT_EQ(drawn.size(), 2u);
        for (const auto& [index, share] : {std::pair{0, c.left}, std::pair{1, c.right}}) {
            // The factor is written only where it narrows the lane. At full width it is absent,
            // and the default of 1.0 below stands in for it.
            EXPECT_EQ(drawn[index].has("widthFactor"), share < 1.0);
            EXPECT_NEAR(drawn[index]["widthFactor"].asDouble(1.0), share, 1e-12);
        }
    }
    // Past the road's end there is no zone, unlike at the end itself.
    EXPECT_EQ(road.zoneAt(100.5), cm::ComponentRoadModel::npos);
    EXPECT_FALSE(road.toDom().ToJson().find("widthFactor") != std::string::npos) << "nothing drawn is stored";
}

TEST(ComponentRoadModel, TheStoredFormReadsBackAndDamagedFormsAreRefused)
{
    cm::ComponentRoadModel road;
    // The road starts at 5 rather than 0, so a form that lost its start station would not read
    // back equal.
    ASSERT_TRUE(road.initialize(twoLanes(), 5.0, 105.0));
    kvon::Dom barrier = kvon::Dom::Object();
    barrier["definition"] = "ComponentDefinition/Barrier";
    barrier["side"] = "right";
    int64_t inserted = 0;
    // Index 2 puts the barrier after both lanes. The road is cut at the ends of the range, so zone
    // 1 starts at 20, which the damaged form below relies on.
    ASSERT_TRUE(road.insertComponent(2, barrier, 20.0, 50.0, &inserted));
    ASSERT_TRUE(road.placeDecoration({0, "Furniture/Lamp", 1.5, 10.0, 90.0, 3.0}));

    cm::ComponentRoadModel back;
    // The form goes through JSON text and not just through a Dom, as it does when stored in a
    // model.
    ASSERT_TRUE(back.fromDom(kvon::Dom::FromJson(road.toDom().ToJson())));
    EXPECT_EQ(back.toDom(), road.toDom());
    // New ids never repeat stored ones.
    ASSERT_TRUE(back.splitAssembly(80.0));
    std::set<int64_t> ids;
    size_t count = 0;
    for (const cm::ComponentZone& zone : back.zones())
        for (const kvon::Dom& r : zone.references.array()) {
            ids.insert(r["id"].asInt());
            ++count;
        }
    // Decorations and components draw their ids from one count, so the decoration must add exactly
    // one more to the set. A repeated id would collapse in the set and leave it smaller than the
    // count.
    ids.insert(back.decorations()[0].id);
    EXPECT_EQ(ids.size(), count + 1);

    kvon::Dom gap = road.toDom();
    // Zone 0 still ends at 20, so 20..21 is covered by no zone.
    gap["Zones"][1]["Start"] = 21.0;
    kvon::Dom empty = road.toDom();
    empty["Zones"] = kvon::Dom::Array();
    // Three kinds of damage: zones that do not join, no zones at all, and a value that is not an
    // object.
    for (const kvon::Dom& damaged : {gap, empty, kvon::Dom(3)}) {
        std::wstring why;
        // A fresh copy for each form, so that one refusal cannot hide what another one changed.
        cm::ComponentRoadModel kept = road;
        EXPECT_FALSE(kept.fromDom(damaged, &why));
        EXPECT_EQ(kept.toDom(), road.toDom()) << "a refused form changes nothing";
    }
}

// A decoration keeps its spacing, spacing offset, transform and tilt; a
// form written before it had them reads the defaults (10 m, none, upright);
// a spacing under 0.5 m is refused; a split keeps every instance where it
// stood: spacing 10 from station 0 shifted 3 stands at 3, 13, 23 ..., so
// the piece after a split at 18 is shifted (0 + 3 - 18) mod 10 = 5: 23, 33.
TEST(ComponentRoadModel, ADecorationKeepsItsSpacingAndTransform)
{
    cm::ComponentRoadModel road;
    ASSERT_TRUE(road.initialize(twoLanes(), 0.0, 100.0));
    cm::RoadDecoration lamps{0, "Furniture/Lamp", 1.5, 0.0, 90.0, 3.0};
    lamps.spacing = 10.0;
    lamps.spacingOffset = 3.0;
    lamps.translation = {0.5, 0.0, 0.25};
    lamps.rotation = {0.0, 0.0, 90.0};
    lamps.scaling = {1.0, 2.0, 1.0};
    lamps.tilting = true;
    int64_t id = 0;
    ASSERT_TRUE(road.placeDecoration(lamps, &id));

    cm::ComponentRoadModel back;
    ASSERT_TRUE(back.fromDom(kvon::Dom::FromJson(road.toDom().ToJson())));
    ASSERT_EQ(back.decorations().size(), 1u);
    const cm::RoadDecoration& read = back.decorations()[0];
    EXPECT_EQ(read.spacing, 10.0);
    EXPECT_EQ(read.spacingOffset, 3.0);
    EXPECT_EQ(read.translation, lamps.translation);
    EXPECT_EQ(read.rotation, lamps.rotation);
    EXPECT_EQ(read.scaling, lamps.scaling);
    EXPECT_TRUE(read.tilting);

    kvon::Dom older = road.toDom();
    for (const char* member : {"Spacing", "SpacingOffset", "Transform", "Tilting"})
        older["Decorations"][0].remove(member);
    // Spacing is put back with an unusable value, while the other three members stay absent.
    // Reading replaces it with the default of 10 instead of refusing the form, unlike placing or
    // updating a decoration.
    older["Decorations"][0]["Spacing"] = -4.0; // and a spacing no placement takes
    ASSERT_TRUE(back.fromDom(older));
    const cm::RoadDecoration& plain = back.decorations()[0];
    EXPECT_EQ(plain.spacing, 10.0);
    EXPECT_EQ(plain.spacingOffset, 0.0);
    EXPECT_EQ(plain.scaling, (std::array<double, 3>{1.0, 1.0, 1.0}));
    EXPECT_FALSE(plain.tilting);

    // NAN is in the list because every ordered comparison with it is false: a check written only
    // as "less than 0.5" would let it through.
    for (const double spacing : {0.4, 0.0, double(NAN)}) {
        // Starts from the stored decoration and so carries its id; only the spacing differs from
        // what the road already holds.
        cm::RoadDecoration changed = road.decorations()[0];
        changed.spacing = spacing;
        std::wstring why;
        EXPECT_FALSE(road.updateDecoration(changed, &why)) << spacing;
        EXPECT_EQ(why, L"The spacing of a decoration must be at least 0.5 m.");
        EXPECT_FALSE(road.placeDecoration(changed, nullptr, &why)) << spacing;
    }
    EXPECT_EQ(road.decorations()[0].spacing, 10.0);

    // Its turn is set as its other values are; one that is no number is refused.
    cm::RoadDecoration turned = road.decorations()[0];
    turned.rotation[2] = 45.0;
    ASSERT_TRUE(road.updateDecoration(turned));
    EXPECT_EQ(road.decorations()[0].rotation, (std::array<double, 3>{0.0, 0.0, 45.0}));
    turned.rotation[2] = NAN;
    std::wstring why;
    EXPECT_FALSE(road.updateDecoration(turned, &why));
    EXPECT_EQ(why, L"The rotation of a decoration must be a number of degrees.");
    // Set back to 90 so that the rotation of the split piece can be compared with that of lamps
    // below.
    turned.rotation[2] = 90.0;
    ASSERT_TRUE(road.updateDecoration(turned));

    // The earlier piece keeps offset 3 and its instances at 3 and 13. For the later one 0 + 3 - 18
    // = -15 has to wrap to 5; a remainder that keeps the sign, as fmod does, would give -5.
    ASSERT_TRUE(road.splitDecoration(id, 18.0));
    ASSERT_EQ(road.decorations().size(), 2u);
    EXPECT_EQ(road.decorations()[0].spacingOffset, 3.0);
    EXPECT_NEAR(road.decorations()[1].spacingOffset, 5.0, 1e-12);
    EXPECT_EQ(road.decorations()[1].rotation, lamps.rotation);
}

TEST_F(ComponentRoadFixture, TheStoreKeepsTheRestOfTheDesignGeometry)
{
    cm::ComponentRoadModel road = stored();
    EXPECT_EQ(road.roadStart(), 0.0);
    EXPECT_NEAR(road.roadEnd(), 100.0, 1e-9);
    // Nothing has been saved for this road yet, so the section is that of the shipped assembly the
    // host names. Left components come first, then the right ones.
    EXPECT_EQ(describe(road.sectionAt(10.0)), "Lane<,Curb & Gutter<,Sidewalk<,Lane>,Curb & Gutter>,Sidewalk>");
    ASSERT_TRUE(road.splitAssembly(40.0));
    ASSERT_TRUE(cm::ComponentRoadStore::save(db.get(), host.road, road));

    // Reads the property directly instead of through the store, to see what else is left in it
    // after the save.
    kvon::ConstrainedDefinition definition(db.get());
    ASSERT_TRUE(definition.queryID(host.road));
    const kvon::Dom geometry =
        kvon::Dom::FromJson(definition.get(kvon::DesignGeometryFeaturizerBase::_DesignGeometry()).AsUtf8());
    definition.endQuery();
    EXPECT_TRUE(kvon::DesignGeometryDef::fromDom(geometry)) << "the geometry still reads";
    // The two vertices are the ends of the alignment the fixture wrote; saving components must
    // leave them in place.
    EXPECT_EQ(geometry["Vertices"].size(), 2u);
    // Loaded anew from the database, so the cut at 40 has to have been written and not just kept
    // in the model edited above.
    EXPECT_EQ(stored().zones().size(), 2u);
}

} // namespace componentroadtest
