// A component road's superelevation through its road model: stored with the
// road's definition in a real model file, read back after reopening, kept by
// later geometry edits, and refused where its values are out of range. A
// road stored before superelevation existed reads as none.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace ModelCore = kvon::ModelCore;
namespace se = kvon::ModelCore::Superelevation;
using kvon::ClassFeatureID;
using kvon::Vec3d;

// Holds one model file, one road class and one cache session for each test. The session is
// registered with a raw pointer to db, so closeSession() has to come before db is reset or
// replaced.
class RoadSuperelevationTest : public ::testing::Test {
protected:
    // A failed ASSERT here returns at once and skips the test body, but TearDown() still runs, so
    // the teardown has to cope with a session that was never opened.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Super.sqlite")).toStdWString();
        QString error;
        db = kvon::Database::Create(path, L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        roadClass = db->AddClass(L"Road", kvon::ClassType_Road,
                                 {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                  {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                  {kvon::CityFeature::_ManualStyle(), fdo::DataType_String}},
                                 &error);
        ASSERT_GE(roadClass, 0) << error.toStdString();
        // Registered once per test and undone in TearDown(); openSession() does not repeat it, so
        // the registration has to last through a reopening of the file.
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        openSession();
    }
    void TearDown() override
    {
        closeSession();
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
    }
    void openSession()
    {
        ctx = ModelCore::CacheManager::GenerateContext(db.get());
        ModelCore::CacheManager::Instance()->registerSession(ctx, db.get());
    }
    // Zeroing ctx makes a second call do nothing, so a test may close the session itself and
    // TearDown() can still call this.
    void closeSession()
    {
        if (ctx)
            ModelCore::CacheManager::Instance()->unregisterSession(ctx);
        ctx = 0;
    }
    // Two tangents and a 200 m arc turning left, 80 km/h; `style` names an
    // instanced assembly (a component road) when it starts with a brace.
    ClassFeatureID drawRoad(const std::wstring& style)
    {
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
        // From the first point the line runs 400 m east, then 400 m north: a left turn of 90
        // degrees at vertex 1. A 200 m arc there needs 200 * tan(45 degrees) = 200 m of each
        // tangent, so it fits.
        EXPECT_TRUE(controller.initialize({Vec3d(1000, 2000, 0), Vec3d()}, roadClass));
        EXPECT_TRUE(controller.addPoint(Vec3d(400, 0, 0)));
        EXPECT_TRUE(controller.addPoint(Vec3d(400, 400, 0)));
        const auto manager = controller.designGeometry()->getConstraintManager();
        // Read first and written back with only the radius changed, so the curve's other values
        // stay as the manager gave them.
        kvon::DesignGeom::CurveValues curve = manager->horizontal().curveValues(1);
        curve.radius = 200.0;
        EXPECT_EQ(manager->horizontal().setPICurveValues(1, curve), kvon::DesignGeom::StatusCode::Ok);
        manager->designSpeeds().setSpeed(0, 80);
        const ClassFeatureID road = controller.commitDesignGeometry();
        // The style can be set only after the commit, which supplies the id of the row to update.
        kvon::CityObject row(db.get(), roadClass);
        EXPECT_TRUE(row.queryID(road.featureID));
        row.set(kvon::CityFeature::_ManualStyle(), fdo::Value(style));
        EXPECT_TRUE(row.update());
        // The id handed back is that of the road's definition, not of the road row; road() and
        // stored() both expect this one.
        return kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), road);
    }
    std::shared_ptr<ModelCore::IRoadModel> road(const ClassFeatureID& definition)
    {
        return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(ctx, definition);
    }
    // Reads the geometry from the database rather than from the cached model, so it shows what a
    // commit really wrote. A failed read is reported and gives back an empty form.
    kvon::Dom stored(const ClassFeatureID& definition)
    {
        kvon::Dom dom;
        EXPECT_TRUE(kvon::DesignGeometryFeaturizerBase::ReadStoredGeometry(db.get(), definition.featureID, dom));
        return dom;
    }

    // Declared before db and therefore destroyed after it: the database is closed before its
    // directory is removed.
    QTemporaryDir dir;
    std::wstring path;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID roadClass = -1;
    int64_t ctx = 0;
};

TEST_F(RoadSuperelevationTest, AppliedSettingsAreStoredWithTheRoadAndReadBackAfterReopening)
{
    const ClassFeatureID definition = drawRoad(L"{5b0c2f1e-0000-4000-8000-00000000a001}");
    ASSERT_TRUE(definition.isValid());
    auto model = road(definition);
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->supportsSuperelevation());
    auto superelevation = model->superelevation();
    ASSERT_TRUE(superelevation);
    // Never applied: nothing in the stored form, nothing to show.
    EXPECT_FALSE(stored(definition).has("Superelevation"));
    EXPECT_FALSE(superelevation->isApplied());
    EXPECT_TRUE(superelevation->getAllCurvesSuperElevData().empty());
    EXPECT_TRUE(superelevation->criticalStations().empty());

    ASSERT_TRUE(superelevation->apply());
    // Taken after apply() and kept to the end of the test, so the comparison after reopening
    // covers the values left at their defaults too.
    se::Settings settings = superelevation->settings();
    settings.maxRate = 0.06;
    settings.tangentRunoff = 0.6;
    ASSERT_TRUE(superelevation->setSettings(settings));
    ASSERT_TRUE(model->getFeatureUpdate()->commit());
    const kvon::Dom written = stored(definition)["Superelevation"];
    // The fallback is the opposite of what is expected, so a missing member fails the check
    // instead of passing unnoticed.
    EXPECT_TRUE(written["Applied"].asBool(false));
    EXPECT_DOUBLE_EQ(written["MaxRate"].asDouble(), 0.06);

    // A later geometry edit rewrites the row and keeps the superelevation.
    auto& h = model->constraintManager()->horizontal();
    kvon::DesignGeom::CONTROL_POINT_ID pi;
    pi.index = 1;
    pi.kind = std::uint32_t(kvon::DesignGeom::eGripType::PointOfIntersection);
    // Moves the middle vertex 20 m further along the first tangent, from (400, 0) to (420, 0) in
    // the coordinates the road was drawn in.
    ASSERT_EQ(h.moveControlPoint(pi, kvon::Vec2d(420, 0)), kvon::DesignGeom::StatusCode::Ok);
    ASSERT_TRUE(model->getFeatureUpdate()->commit());
    EXPECT_TRUE(stored(definition)["Superelevation"]["Applied"].asBool(false));

    // Reopened: the same settings, and the curve's data follow from them.
    model.reset();
    // Both pointers are dropped before the session and the database close, so what is read below
    // comes from the file and not from a model still held here. The reference h belongs to the old
    // model and must not be used from here on.
    superelevation.reset();
    closeSession();
    db.reset();
    QString error;
    db = kvon::Database::Open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    openSession();
    model = road(definition);
    ASSERT_TRUE(model);
    superelevation = model->superelevation();
    ASSERT_TRUE(superelevation);
    EXPECT_EQ(superelevation->settings(), settings);
    const auto curves = superelevation->getAllCurvesSuperElevData();
    ASSERT_EQ(curves.size(), 1u);
    const se::CurveData& curve = curves.front();
    EXPECT_DOUBLE_EQ(curve.designSpeed, 80.0);
    // The rate has to lie above 2 % and may reach, but not pass, the 6 % set as the maximum.
    EXPECT_GT(curve.rate, 0.02);
    EXPECT_LE(curve.rate, 0.06);
    EXPECT_FALSE(curve.clockwise) << "the road turns left";
    // Sixty per cent of the run-off lies before the curve.
    const auto& arcNow = model->constraintManager()->horizontal().elements()[size_t(
        model->constraintManager()->horizontal().curveElementOfVertex(1))];
    // The run-off has to start 0.6 of its length ahead of the arc: a 50 m run-off would begin 30 m
    // before it. The arc is looked up by its vertex because the element list is not indexed by
    // vertex.
    EXPECT_NEAR(arcNow.getStartStation() - curve.ranges[se::RunoffIn].start, 0.6 * curve.runoffIn, 1e-9);
    const auto critical = superelevation->criticalStations();
    // Fatal on purpose: the loop below indexes codes, which has exactly eight entries, by the size
    // of this list.
    ASSERT_EQ(critical.size(), 8u);
    const int codes[] = {0x10002, 0x10003, 0x10004, 0x10005, 0x20005, 0x20004, 0x20003, 0x20002};
    for (size_t i = 0; i < critical.size(); ++i) {
        EXPECT_EQ(critical[i].code, codes[i]) << i;
        if (i) {
            // Equal stations are allowed, since two critical points may coincide; only going
            // backwards is an error.
            EXPECT_GE(critical[i].station, critical[i - 1].station) << i;
        }
    }

    // Removed and stored: the curves go, the settings stay.
    superelevation->remove();
    ASSERT_TRUE(model->getFeatureUpdate()->commit());
    // Here the fallback is true, so the member must still be stored and say false; dropping it
    // altogether would fail.
    EXPECT_FALSE(stored(definition)["Superelevation"]["Applied"].asBool(true));
    EXPECT_TRUE(superelevation->getAllCurvesSuperElevData().empty());
    kvon::Dom exported;
    EXPECT_FALSE(superelevation->exportData(exported));
}

TEST_F(RoadSuperelevationTest, OutOfRangeValuesAndRoadsThatCannotTakeItChangeNothing)
{
    const ClassFeatureID definition = drawRoad(L"{5b0c2f1e-0000-4000-8000-00000000a002}");
    const auto model = road(definition);
    ASSERT_TRUE(model);
    const auto superelevation = model->superelevation();
    // The apply() inside the assertion is a needed step, and the && keeps it from being called on
    // a null pointer.
    ASSERT_TRUE(superelevation && superelevation->apply());
    const se::Settings before = superelevation->settings();
    // NaN compares false with every number, so a test of the form "below 0.02 or above 0.20" would
    // let it through. It needs a case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row puts one value out of range and keeps the other two valid, so a refusal can only
    // come from the value named.
    const struct {
        const char* name;
        double maxRate, tangent, spiral;
    } refused[] = {
        {"rate below 2 %", 0.01, 0.7, 1.0}, {"rate above 20 %", 0.25, 0.7, 1.0}, {"rate not a number", nan, 0.7, 1.0},
        {"negative tangent share", 0.08, -0.1, 1.0}, {"spiral share above all", 0.08, 0.7, 1.5},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Starts again from the accepted settings, so no bad value carries over from the previous
        // row.
        se::Settings s = before;
        s.maxRate = r.maxRate;
        s.tangentRunoff = r.tangent;
        s.spiralRunoff = r.spiral;
        EXPECT_FALSE(superelevation->setSettings(s));
        EXPECT_EQ(superelevation->settings(), before);
    }

    // A damaged stored member is refused rather than read as something else.
    kvon::Dom form = model->getDesignGeometry()->toDom();
    // In turn: a number where a boolean belongs, a rate of 50 % against the 20 % limit, and an
    // array in place of the object.
    for (const char* damage : {R"({"Applied": 1, "MaxRate": 0.08, "TangentRunoff": 0.7, "SpiralRunoff": 1})",
                               R"({"Applied": true, "MaxRate": 0.5, "TangentRunoff": 0.7, "SpiralRunoff": 1})",
                               R"([true])"}) {
        SCOPED_TRACE(damage);
        // Replaces the whole member in an otherwise sound form, so each pass tests its own damage
        // only.
        form["Superelevation"] = kvon::Dom::FromJson(damage);
        EXPECT_FALSE(kvon::DesignGeometryDef::fromDom(form));
    }

    // A road that is not a component road takes none.
    const auto plain = road(drawRoad(L"Street/Two Lane"));
    // The style has no leading brace, so the road still gets a model, but superelevation() gives
    // null; callers have to check for that.
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->supportsSuperelevation());
    EXPECT_FALSE(plain->superelevation());
}

} // namespace
