// The facades over the kernel answer what the kernel answers, and the stored
// form reads back as the same geometry.

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <common/FuzzLoop.h>

using kvon::ConstraintManager;
using kvon::DesignGeometryDef;
using kvon::Dom;
using kvon::GeomLocationData;
using kvon::Vec2d;
using kvon::Vec3d;
namespace dg = kvon::DesignGeom;

namespace {

// Start, a PI with an arc, a PI with spirals, end; and a profile with a curve.
std::shared_ptr<DesignGeometryDef> dgdefSample(dg::HAlignment& kernel, dg::VProfile& profile)
{
    // Fills the caller's kernel and profile and gives the definition its own copies, so a test can
    // hold the facade against them. Both curves have to fit the 400 long legs: at the 90 degree
    // turn of vertex 1 a radius of 150 takes 150 of each leg, which leaves 250 of the middle leg
    // for the spiral curve at vertex 2.
    kernel = dg::HAlignment({{0, 0}, {400, 0}, {400, 400}, {800, 400}}, 1000.0);
    dg::CurveValues arc;
    arc.radius = 150;
    dg::CurveValues scs;
    scs.allowArc = false;
    scs.allowSpiralCurveSpiral = true;
    scs.curveType = 2;
    scs.radius = 120;
    scs.spiralLength1 = 30;
    scs.spiralLength2 = 40;
    EXPECT_EQ(kernel.setPICurveValues(1, arc), dg::StatusCode::Ok);
    EXPECT_EQ(kernel.setPICurveValues(2, scs), dg::StatusCode::Ok);
    // The profile covers the whole alignment, from the start station 1000 to the kernel's end
    // station, so every station on the alignment has an elevation. It must be built after the
    // curves are set, because they shorten the line and so move the end station.
    profile = dg::VProfile({{1000, 10, 0}, {1300, 16, 120}, {kernel.endStation(), 8, 0}});
    EXPECT_FALSE(profile.isEmpty());
    auto def = std::make_shared<DesignGeometryDef>();
    // The reference point is well away from zero, yet the tests ask and compare in the kernel's
    // own coordinates. A facade that added it to a point would miss the kernel's answer at once.
    def->setReferencePoint(Vec3d(1000, 2000, 5), nullptr);
    def->getConstraintManager()->horizontal() = kernel;
    def->getConstraintManager()->vertical() = profile;
    return def;
}

} // namespace

// Puts each question to the facade and to the kernel objects it was filled from. The two must
// agree, so hardly any expected value is written out, and the comparison holds even if the sample
// geometry is changed.
TEST(DesignGeometryDef, CallsGiveTheKernelsAnswers)
{
    dg::HAlignment kernel;
    dg::VProfile profile;
    const auto def = dgdefSample(kernel, profile);
    const ConstraintManager& cm = *def->getConstraintManager();

    struct Probe {
        Vec3d point;
    };
    // The probes lie beside the first line, the arc, the spiral curve and the last line. For
    // example, (390, 50) is about 172 from the arc's centre (250, 150), so roughly 22 outside its
    // radius of 150.
    for (const Probe& probe : {Probe{{100, 3, 0}}, Probe{{390, 50, 0}}, Probe{{420, 380, 0}}, Probe{{700, 395, 0}}}) {
        SCOPED_TRACE(probe.point.x);
        double station = 0, offset = 0;
        ASSERT_TRUE(kernel.getStationOffset(Vec2d(probe.point.x, probe.point.y), station, offset));
        double facadeStation = 0;
        ASSERT_TRUE(cm.getStationAtPoint(probe.point, facadeStation));
        EXPECT_DOUBLE_EQ(facadeStation, station);
        GeomLocationData data;
        ASSERT_TRUE(cm.getGeomDataNearPoint(probe.point, data, true, 1e-4));
        EXPECT_DOUBLE_EQ(data.station, station);
        EXPECT_DOUBLE_EQ(data.offset, offset);
        EXPECT_NEAR(data.direction.length(), 1.0, 1e-12);
        Vec3d at;
        ASSERT_TRUE(cm.getPointAtStation(station, at));
        Vec2d kp;
        ASSERT_TRUE(kernel.pointAt(station, kp));
        double z = 0;
        ASSERT_TRUE(profile.elevationAt(station, z));
        // Compared exactly, without a tolerance: x and y have to be the kernel's and z the
        // profile's, both at the same station, with no arithmetic of the facade's own in between.
        EXPECT_EQ(at, Vec3d(kp.x, kp.y, z));
        dg::ProfileGeomData v;
        ASSERT_TRUE(cm.getVGeomDataAtStation(station, v));
        EXPECT_EQ(v.elementNumber, profile.getGeomDataAtStation(station).elementNumber);
        // The element of that number is the one at the station.
        const dg::ProfileGeomData numbered = profile.getGeomDataOfElement(v.elementNumber);
        EXPECT_EQ(numbered.kind, v.kind);
        EXPECT_EQ(numbered.pvi, v.pvi);
    }
    // Off the ends, nothing is located; beyond the profile, no elevation.
    double station = 0;
    // This point lies 50 before the start vertex (0, 0), so no perpendicular from it meets the
    // alignment.
    EXPECT_FALSE(cm.getStationAtPoint(Vec3d(-50, 0, 0), station));
    Vec3d at;
    EXPECT_FALSE(cm.getPointAtStation(kernel.endStation() + 1, at));
    double s = 0, e = 0;
    // PVIs count from 0: index 1 is the middle one at station 1300, and index 3 is one past the
    // last of the three.
    ASSERT_TRUE(cm.getPVIStationElevation(1, s, e));
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(1300.0, 16.0));
    EXPECT_FALSE(cm.getPVIStationElevation(3, s, e));

    // Elements, maximum radius and control points.
    std::vector<dg::HCurve> elements;
    ASSERT_TRUE(def->getDesignGeomElements(elements));
    EXPECT_EQ(elements, kernel.elements());
    EXPECT_DOUBLE_EQ(def->getMaxRadiusBetweenElements(0, 2), kernel.getMaxRadiusBetweenElements(0, 2));
    std::vector<std::pair<kvon::CONTROL_POINT_ID, std::int32_t>> ids;
    // An element index of -1 asks for the control points of the whole alignment; they have to come
    // in the kernel's order, since the loop below pairs them by position.
    def->getConstraintControlIds(-1, ids);
    const auto kernelIds = kernel.getConstraintControlIds();
    ASSERT_EQ(ids.size(), kernelIds.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto& [kid, kgrip] = kernelIds[i];
        EXPECT_EQ(ids[i].second, static_cast<std::int32_t>(kgrip));
        Vec3d p;
        Vec2d kpoint;
        ASSERT_TRUE(def->getControlPoint(ids[i].first, p));
        ASSERT_TRUE(kernel.getControlPoint(kid, kpoint));
        // Only x and y are compared, because the kernel's control points are flat and have no z to
        // hold against the facade's.
        EXPECT_EQ(Vec2d(p.x, p.y), kpoint);
    }
    // Those of the first line: its two vertices' grips only.
    def->getConstraintControlIds(0, ids);
    // The vector still holds the full list from above, so the call has to replace it and not
    // append, or larger keys would break the bound below. An empty answer is refused here because
    // the loop would then check nothing.
    ASSERT_FALSE(ids.empty());
    for (const auto& id : ids)
        EXPECT_LE(id.first.key, 1u);

    // Annotations: one per element with the kernel's length and radius.
    const auto annotations = def->getAnnotations();
    ASSERT_EQ(annotations.size(), kernel.elements().size());
    for (std::size_t i = 0; i < annotations.size(); ++i) {
        EXPECT_DOUBLE_EQ(annotations[i].length, kernel.elements()[i].getLength());
        if (kernel.elements()[i].getHCurveType() == dg::HCurveType::Arc) {
            EXPECT_DOUBLE_EQ(annotations[i].radius, kernel.elements()[i].getRadius());
        }
    }

    // Edits: the kernel's verdicts, and a refused one changes nothing.
    const kvon::CONTROL_POINT_ID pi1(1, static_cast<int>(dg::eGripType::PointOfIntersection), true, 0.0);
    dg::CurveValues huge;
    // At a 90 degree turn the tangent is as long as the radius, so this arc would need legs of 1e6
    // where there are 400.
    huge.radius = 1e6;
    EXPECT_FALSE(def->setPICurveValues(pi1, huge));
    EXPECT_EQ(def->getConstraintManager()->horizontal().elements(), kernel.elements());
    dg::CurveValues values;
    // The values are read before the curve is deleted and handed to addPICurve() afterwards. The
    // failed read in between must therefore leave them usable.
    ASSERT_TRUE(def->getPICurveValues(pi1, values));
    EXPECT_DOUBLE_EQ(values.radius, 150.0);
    ASSERT_TRUE(def->deletePICurve(pi1));
    EXPECT_FALSE(def->getPICurveValues(pi1, values));
    ASSERT_TRUE(def->addPICurve(pi1, values));
    // The curve is back at the vertex by now, so the move also has to work out a new fit for the
    // arc; the vertex itself must land exactly on the given point.
    ASSERT_TRUE(def->moveControlPoint(pi1, Vec3d(410, -10, 0)));
    Vec3d moved;
    ASSERT_TRUE(def->getControlPoint(pi1, moved));
    EXPECT_EQ(moved, Vec3d(410, -10, 0));
}

TEST(DesignGeometryDef, StoredFormReadsBack)
{
    dg::HAlignment kernel;
    dg::VProfile profile;
    const auto def = dgdefSample(kernel, profile);
    def->setClosed(false);
    const std::string json = def->toDom().ToJson();
    bool ok = false;
    // Two separate results: ok tells whether the text was JSON, and the returned pointer whether
    // that JSON described a valid geometry.
    const auto back = DesignGeometryDef::fromDom(Dom::FromJson(json, &ok));
    ASSERT_TRUE(ok);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getGuid(), def->getGuid());
    EXPECT_EQ(back->getReferencePoint(), def->getReferencePoint());
    const auto& h = back->getConstraintManager()->horizontal();
    ASSERT_EQ(h.elements().size(), kernel.elements().size());
    for (std::size_t i = 0; i < h.elements().size(); ++i) {
        const auto& a = h.elements()[i];
        const auto& b = kernel.elements()[i];
        EXPECT_EQ(a.getGuid(), b.getGuid());
        EXPECT_EQ(a.getElementId(), b.getElementId());
        EXPECT_EQ(a.getHCurveType(), b.getHCurveType());
        // End points are compared exactly. The form holds vertices and curve values from which the
        // elements are worked out again, so the numbers must pass through the JSON text without
        // being rounded.
        EXPECT_EQ(a.getStartPoint(), b.getStartPoint());
        EXPECT_EQ(a.getEndPoint(), b.getEndPoint());
        EXPECT_DOUBLE_EQ(a.getLength(), b.getLength());
        EXPECT_DOUBLE_EQ(a.getRadius(), b.getRadius());
    }
    EXPECT_DOUBLE_EQ(h.startStation(), 1000.0);
    EXPECT_EQ(back->getConstraintManager()->vertical().pvis().size(), 3u);
    // Storing the geometry that was read gives the very same text, so members keep their order and
    // none is added or dropped on the way.
    EXPECT_EQ(back->toDom().ToJson(), json);
    EXPECT_EQ(json.find("DesignSpeeds"), std::string::npos) << "a form without speeds stays as it was";

    // Design speeds are kept in station order with their speeds.
    def->getConstraintManager()->designSpeeds().setSpeed(1060, 70);
    def->getConstraintManager()->designSpeeds().setSpeed(1010, 50);
    const auto withSpeeds = DesignGeometryDef::fromDom(def->toDom());
    ASSERT_TRUE(withSpeeds);
    const auto& keys = withSpeeds->getConstraintManager()->designSpeeds().keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].station, 1010.0);
    EXPECT_EQ(keys[0].speed, 50.0);
    EXPECT_EQ(keys[1].station, 1060.0);
    EXPECT_EQ(keys[1].speed, 70.0);

    // A copy is deep.
    DesignGeometryDef copy(*def);
    // Removes a vertex from the copy only; the original must still have its four, which it would
    // not if the two shared a constraint manager.
    copy.getConstraintManager()->horizontal().deletePI(1);
    EXPECT_EQ(def->getConstraintManager()->horizontal().vertexCount(), 4u);
}

// Identities are the guid and the numeric id of each element. Other data refers to elements by
// them, so a reload must bring back the stored ones and not number the elements afresh.
TEST(DesignGeometryDef, ElementsKeepTheirIdentityAcrossAReload)
{
    dg::HAlignment kernel;
    dg::VProfile profile;
    const auto def = dgdefSample(kernel, profile);
    auto& h = def->getConstraintManager()->horizontal();
    // Edits first, so that ids are no longer 1..n in element order.
    ASSERT_EQ(h.insertPI(1, {200, -50}), dg::StatusCode::Ok);
    ASSERT_EQ(h.deleteCurve(2), dg::StatusCode::Ok);
    dg::CurveValues arc;
    arc.radius = 80;
    // The PI inserted at index 1 pushed the vertex (400, 0) from 1 to 2, which is why its arc is
    // added back at 2.
    ASSERT_EQ(h.addPICurve(2, arc), dg::StatusCode::Ok);

    const auto back = DesignGeometryDef::fromDom(def->toDom());
    ASSERT_TRUE(back);
    auto& bh = back->getConstraintManager()->horizontal();
    EXPECT_EQ(bh.elements(), h.elements());
    // Rebuilding the elements from the stored form must not be reported as an edit.
    EXPECT_TRUE(bh.lastChanges().empty());

    // The same edit on both names the same elements in its change record,
    // and an element it adds takes an id no other element has.
    ASSERT_EQ(h.insertPI(4, {600, 500}), dg::StatusCode::Ok);
    // Index 4 is the end vertex (800, 400), so the new PI goes in before it and cuts the last line
    // in two. One element is added by that, which the count below relies on.
    ASSERT_EQ(bh.insertPI(4, {600, 500}), dg::StatusCode::Ok);
    auto keys = [](const std::map<std::string, dg::HCurve>& m) {
        std::vector<std::string> out;
        for (const auto& entry : m)
            out.push_back(entry.first);
        return out;
    };
    EXPECT_EQ(keys(bh.lastChanges().modified), keys(h.lastChanges().modified));
    EXPECT_EQ(keys(bh.lastChanges().deleted), keys(h.lastChanges().deleted));
    ASSERT_EQ(bh.lastChanges().added.size(), 1u);
    // A second insert of the same id reports false, so a new element that took an id already in
    // use is caught here.
    std::set<std::uint32_t> ids;
    for (const auto& e : bh.elements())
        EXPECT_TRUE(ids.insert(e.getElementId().index).second) << e.getElementId().index;

    // Identities that repeat cost the identities, not the geometry.
    Dom clash = def->toDom();
    // Two lines now claim one guid. The form is still accepted with all its vertices, but its
    // elements get new identities, so even the first line no longer has its stored guid.
    clash["Vertices"][1]["LineGuid"] = clash["Vertices"][0]["LineGuid"];
    const auto renumbered = DesignGeometryDef::fromDom(clash);
    ASSERT_TRUE(renumbered);
    EXPECT_EQ(renumbered->getConstraintManager()->horizontal().vertexCount(), h.vertexCount());
    EXPECT_NE(renumbered->getConstraintManager()->horizontal().elements()[0].getGuid(), h.elements()[0].getGuid());
}

TEST(DesignGeometryDef, DamagedStoredFormsAreRefused)
{
    // In order: not an object; another version; no reference point; one vertex; two coinciding
    // vertices; a coordinate as text; a negative radius; a radius too large for legs of 100; an
    // unknown curve kind; profile stations running backwards (5, then 1); a guid without its id; a
    // guid that is a number; id 0; id 4294967296, one more than 32 bits hold; speeds that are not
    // an array; a speed of 0; a station as text.
    const char* cases[] = {
        "[]",
        R"({"Version":2,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0},{"X":1,"Y":0}]})",
        R"({"Version":1,"Vertices":[{"X":0,"Y":0},{"X":1,"Y":0}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0},{"X":0,"Y":0}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0},{"X":"1","Y":0}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0},{"X":10,"Y":0,"Curve":0,"Radius":-5},{"X":10,"Y":10}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0},{"X":100,"Y":0,"Curve":0,"Radius":1e9},{"X":100,"Y":100}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0},{"X":100,"Y":0,"Curve":7,"Radius":10},{"X":100,"Y":100}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0},{"X":1,"Y":0}],"Profile":[{"Station":5,"Elevation":0,"CurveLength":0},{"Station":1,"Elevation":0,"CurveLength":0}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0,"LineGuid":"{a}"},{"X":1,"Y":0}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0,"LineGuid":7,"LineId":1},{"X":1,"Y":0}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0,"LineGuid":"{a}","LineId":0},{"X":1,"Y":0}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0,"LineGuid":"{a}","LineId":4294967296},{"X":1,"Y":0}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0},{"X":1,"Y":0}],"DesignSpeeds":{}})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0},{"X":1,"Y":0}],"DesignSpeeds":[{"Station":0,"Speed":0}]})",
        R"({"Version":1,"ReferencePoint":[0,0,0],"Vertices":[{"X":0,"Y":0},{"X":1,"Y":0}],"DesignSpeeds":[{"Station":"0","Speed":50}]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::string error;
        // All these texts are well-formed JSON, so the refusal comes from fromDom() and not from
        // the parser. It has to give a reason as well as a null result.
        EXPECT_FALSE(DesignGeometryDef::fromDom(Dom::FromJson(std::string(text)), &error));
        EXPECT_FALSE(error.empty());
    }
}

// Feeds mutated stored forms to the reader. Refusing an input is fine; what must hold is that
// anything accepted can be stored and read again without change.
TEST(DesignGeometryDefFuzz, Mutations)
{
    dg::HAlignment kernel;
    dg::VProfile profile;
    const auto def = dgdefSample(kernel, profile);
    // The first seed has curves, spirals, identities and a profile. The second is a closed ring
    // whose last vertex repeats the first, a shape the sample does not cover.
    std::vector<QByteArray> seeds = {QByteArray::fromStdString(def->toDom().ToJson()),
                                     QByteArray(R"({"Version":1,"ReferencePoint":[0,0,0],"Closed":true,)"
                                                R"("Vertices":[{"X":0,"Y":0},{"X":50,"Y":0},{"X":50,"Y":50},{"X":0,"Y":0}]})")};
    oriv::test::FuzzOptions options;
    // Member names and awkward numbers for the mutations to splice in, since random bytes alone
    // would seldom spell a known member and so seldom get past the parser into its checks.
    options.dictionary = {"\"Version\"", "\"Guid\"", "\"ReferencePoint\"", "\"Closed\"", "\"StartStation\"",
                          "\"Vertices\"", "\"X\"", "\"Y\"", "\"Curve\"", "\"Radius\"", "\"SpiralIn\"",
                          "\"SpiralOut\"", "\"LineGuid\"", "\"LineId\"", "\"ArcGuid\"", "\"ArcId\"",
                          "\"SpiralInGuid\"", "\"SpiralInId\"", "\"SpiralOutGuid\"", "\"SpiralOutId\"", "\"Profile\"", "\"Station\"", "\"Elevation\"", "\"CurveLength\"",
                          "1e308", "-0", "NaN", "[", "]", "{", "}", ":", ","};
    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop("DesignGeometryDef", seeds,
                         [&failure](const QByteArray& input) {
                             bool ok = false;
                             const Dom dom = Dom::FromJson(input.toStdString(), &ok);
                             if (!ok)
                                 return;
                             const auto read = DesignGeometryDef::fromDom(dom);
                             if (!read)
                                 return;
                             // What reads, re-stores and reads back the same.
                             const Dom again = read->toDom();
                             // The comparison is with the form stored from the first read, not
                             // with the input, which may hold unknown members or other spellings
                             // of a number. The null test comes first because a refused second
                             // read has nothing to store.
                             const auto second = DesignGeometryDef::fromDom(again);
                             if (!second || second->toDom() != again)
                                 failure.record(input, "stored form does not read back");
                         },
                         options);
    EXPECT_TRUE(failure.empty()) << failure.report();
}
