// The draw-tool view model's preview elements of a three-point curve, and
// the layout configuration that chooses a draw tool's actions and colours.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDrawToolViewModel.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/RoadCenterlineLayoutConfigurator.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using kvon::Color;
using kvon::DesignGeometryLayoutAction;
using kvon::Vec3d;
using kvon::DesignGeometry::DesignGeometryDrawToolStateChangeInfo;
using kvon::DesignGeometry::DesignGeometryDrawToolViewModel;
using kvon::DesignGeometry::RoadCenterlineLayoutConfigurator;

namespace {

using StateInfo = DesignGeometryDrawToolStateChangeInfo;

// What the tool would show: element name -> (kind, first point).
struct ShownPreviews {
    // Keyed by name, so a later entry with the same name replaces the earlier one. The vector
    // keeps all points of the geometry, which is how the arrow's tip can be read at index 1.
    std::map<std::wstring, std::pair<int, std::vector<Vec3d>>> elements;
    // Counts calls of apply, even one whose record is empty, so an unchanged count proves that no
    // signal was sent at all.
    int messages = 0;

    // Replays one change record in the order of its entries. What the map holds afterwards is the
    // sum of all records since the last clear.
    void apply(const StateInfo& info)
    {
        ++messages;
        for (const StateInfo::Entry& entry : info.entries)
            for (const auto& [name, geometry] : entry.elements) {
                // A removal is matched by name alone and its geometry is ignored. Erasing a name
                // that is not shown does nothing.
                if (entry.kind == StateInfo::Remove) {
                    elements.erase(name);
                    continue;
                }
                std::vector<Vec3d> points;
                for (size_t i = 0; i < geometry.point_count(); ++i)
                    points.push_back(geometry.GetPoint(i));
                elements[name] = {entry.kind, points};
            }
    }
    // Both name and kind must match, so an element sent under the right name but as another kind
    // counts as not shown.
    bool has(const wchar_t* name, int kind) const
    {
        const auto it = elements.find(name);
        return it != elements.end() && it->second.first == kind;
    }
    // Both at() calls throw when the name or the index is missing, so the tests assert has()
    // before they read a point.
    Vec3d point(const wchar_t* name, size_t i = 0) const { return elements.at(name).second.at(i); }
};

// Compares x and y only; a difference in z passes unnoticed.
void expectNear(const Vec3d& a, const Vec3d& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-6) << what;
    EXPECT_NEAR(a.y, b.y, 1e-6) << what;
}

} // namespace

TEST(DrawToolViewModelState, AThreePointCurveShowsItsPointsCentreAndDirection)
{
    QTemporaryDir dir;
    QString error;
    // The directory object is declared before the database and so destroyed after it, which closes
    // the file before its directory is removed.
    auto db = kvon::Database::Create(dir.filePath(QStringLiteral("m.sqlite")).toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID road = db->AddClass(L"Road", kvon::ClassType_Road,
                                            {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                             {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                                            &error);
    ASSERT_GE(road, 0) << error.toStdString();
    // The featurizer works on a plain pointer to the database and moves into the model. The model
    // is declared after db, so it is gone before the database is.
    auto featurizer = std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get());
    featurizer->setClassID(road);
    DesignGeometryDrawToolViewModel model(std::move(featurizer), nullptr);
    ShownPreviews shown;
    int actionChanges = 0;
    // Connected before initialize, so no message is missed. Because this handler empties the map,
    // whatever is found after changeAction must have been sent after the action signal; previews
    // sent before it would be lost.
    model.currentActionChanged.connect([&] {
        ++actionChanges;
        // The tool takes the named previews away on every action change.
        shown.elements.clear();
    });
    model.stateDataChanged.connect([&](const StateInfo& info) { shown.apply(info); });

    // The tool's frame is the model's shifted by 1000 in x.
    const Vec3d origin(1000, 0, 0);
    // The third argument is the offset between the two frames, so each point given to the model
    // below, and each one expected back, carries origin.
    ASSERT_TRUE(model.initialize(db.get(), Vec3d(500000, 4000000, 0), origin));
    ASSERT_TRUE(model.addPoint(origin + Vec3d(100, 0, 0)));
    EXPECT_TRUE(shown.elements.empty()) << "tangents by PIs show no previews";

    ASSERT_TRUE(model.changeAction(DesignGeometryLayoutAction::ThreePointCurve));
    EXPECT_EQ(actionChanges, 1);
    ASSERT_TRUE(shown.has(L"direction_arrow", StateInfo::DirectionArrow)) << "sent again after the change";
    expectNear(shown.point(L"direction_arrow", 0), origin + Vec3d(100, 0, 0), "the arrow starts at the end");
    // The arrow is a two-point geometry: index 0 is its foot at the alignment's end, index 1 its
    // tip one arrow length further on.
    expectNear(shown.point(L"direction_arrow", 1),
               origin + Vec3d(100 + DesignGeometryDrawToolViewModel::DirectionArrowLength, 0, 0),
               "and points along the last tangent");

    // The point on the curve: both points of the curve so far show.
    const double r = 50.0;
    // The circle meant here has its centre at (100, 50) and radius 50, and touches the x axis at
    // (100, 0). This point lies on it 45 degrees round, at about (135.36, 14.64).
    const Vec3d through = origin + Vec3d(100 + r * std::sqrt(0.5), 50 - r * std::sqrt(0.5), 0);
    ASSERT_TRUE(model.addPoint(through));
    ASSERT_TRUE(shown.has(L"3PtCurve_FirstPoint", StateInfo::Dots));
    ASSERT_TRUE(shown.has(L"3PtCurve_SecondPoint", StateInfo::Dots));
    expectNear(shown.point(L"3PtCurve_FirstPoint"), origin + Vec3d(100, 0, 0), "first point: the curve's start");
    expectNear(shown.point(L"3PtCurve_SecondPoint"), through, "second point: the one clicked");
    // Hovering the end shows the centre the curve would have; the same
    // cursor again sends nothing.
    model.previewPoint(origin + Vec3d(150, 50, 0));
    ASSERT_TRUE(shown.has(L"3PtCurve_CenterPoint", StateInfo::Dots));
    // The start, the clicked point and the cursor at (150, 50) all lie 50 m from (100, 50), so
    // that is the one centre possible.
    expectNear(shown.point(L"3PtCurve_CenterPoint"), origin + Vec3d(100, 50, 0), "centre");
    const int messages = shown.messages;
    model.previewPoint(origin + Vec3d(150, 50, 0));
    EXPECT_EQ(shown.messages, messages);
    // A cursor on the line through the two points gives no circle.
    model.previewPoint(origin + Vec3d(100, 0, 0) + (through - origin - Vec3d(100, 0, 0)) * 2.0);
    // The cursor was start + 2 * (through - start), about (170.71, 29.29), in line with the other
    // two points. The old centre dot must be taken away then, not left standing at its last place.
    EXPECT_FALSE(shown.elements.count(L"3PtCurve_CenterPoint"));

    // The end: the curve is drawn, its dots go, the arrow follows the new end.
    ASSERT_TRUE(model.addPoint(origin + Vec3d(150, 50, 0)));
    EXPECT_FALSE(shown.elements.count(L"3PtCurve_FirstPoint"));
    EXPECT_FALSE(shown.elements.count(L"3PtCurve_SecondPoint"));
    EXPECT_FALSE(shown.elements.count(L"3PtCurve_CenterPoint"));
    ASSERT_TRUE(shown.has(L"direction_arrow", StateInfo::DirectionArrow));
    expectNear(shown.point(L"direction_arrow", 0), origin + Vec3d(150, 50, 0), "the arrow moved to the new end");
    // At (150, 50) the radius runs along +x, so the tangent runs along +y and the tip differs from
    // the foot by the full length in y.
    EXPECT_NEAR(shown.point(L"direction_arrow", 1).y - 50, DesignGeometryDrawToolViewModel::DirectionArrowLength, 1e-6)
        << "leaving the quarter circle northwards";

    // Undoing a pending point on the curve takes its dots away.
    ASSERT_TRUE(model.addPoint(origin + Vec3d(170, 90, 0)));
    ASSERT_TRUE(shown.has(L"3PtCurve_SecondPoint", StateInfo::Dots));
    // The curve has only its second point so far; undo drops that point and must send the removal
    // of its dot.
    ASSERT_TRUE(model.HandleUndo());
    EXPECT_FALSE(shown.elements.count(L"3PtCurve_SecondPoint"));
    // Back to tangents: nothing of the curve is sent again.
    ASSERT_TRUE(model.changeAction(DesignGeometryLayoutAction::TangentsByPIs));
    // The action handler has just emptied the map, so this shows that nothing was sent afterwards,
    // not even the direction arrow.
    EXPECT_TRUE(shown.elements.empty());
}

TEST(DrawToolViewModelState, TheLayoutConfigurationChoosesActionsAndColours)
{
    QTemporaryDir dir;
    const struct Case {
        const char* json; // null: no file
        // What initialize must return: false for an absent or unparsable file, true as soon as the
        // JSON can be read, even if some members are dropped.
        bool read;
        // Action number and start flag in file order. A bare number, or an object without
        // StartWith, gives false.
        std::vector<std::pair<int, bool>> actions;
        // Three components get alpha 255, four are taken as they stand. A component of 300 or a
        // text such as "#FF0000" drops that colour only.
        std::map<std::wstring, Color> colors;
    } cases[] = {
        {nullptr, false, {}, {}},
        {"not json", false, {}, {}},
        {R"({"Actions": [{"Action": 1, "StartWith": true}, 0],
             "ColorOverrides": {"UnselectedHorizontalLine": [10, 20, 30], "UnselectedHorizontalArc": [1, 2, 3, 4]}})",
         true,
         {{1, true}, {0, false}},
         {{L"UnselectedHorizontalLine", Color(10, 20, 30, 255)}, {L"UnselectedHorizontalArc", Color(1, 2, 3, 4)}}},
        // Members of the wrong kind are left out, the rest is kept.
        {R"({"Actions": ["x", -1, {"Action": 0}], "ColorOverrides": {"A": [300, 0, 0], "B": "#FF0000", "C": [0, 0, 255]}})",
         true,
         {{0, false}},
         {{L"C", Color(0, 0, 255, 255)}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "(no file)");
        // The counter gives each case its own path, so the case without a file cannot pick up one
        // written by another case.
        const QString path = dir.filePath(QStringLiteral("layout%1.config").arg(n++));
        if (c.json) {
            // The inner scope matters: QFile writes out its buffer and closes when it is
            // destroyed, before the configurator opens the same path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.json);
        }
        RoadCenterlineLayoutConfigurator configurator;
        EXPECT_EQ(configurator.initialize(path.toStdWString()), c.read);
        std::vector<std::pair<int, bool>> actions;
        for (const auto& [action, startWith] : configurator.actions())
            actions.emplace_back(int(action), startWith);
        EXPECT_EQ(actions, c.actions);
        // Equal sizes together with every expected name being found mean that there are no extra
        // colours either.
        EXPECT_EQ(configurator.getColorOverrides().size(), c.colors.size());
        for (const auto& [name, color] : c.colors) {
            ASSERT_TRUE(configurator.getColorOverrides().count(name));
            EXPECT_EQ(configurator.getColorOverrides().at(name), color);
        }
    }
    RoadCenterlineLayoutConfigurator none;
    EXPECT_FALSE(none.initialize(std::wstring()));
    EXPECT_TRUE(none.actions().empty());
}
