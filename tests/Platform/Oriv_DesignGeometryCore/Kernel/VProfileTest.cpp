// The vertical profile: parabolic curves against the textbook parabola,
// curve properties, edits that do not fit, and the best-fit profile.

#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kvon::DesignGeom;

// 2 % up to a PVI at 200, then 2 % down; a 100 m crest curve there.
VProfile vprofCrest()
{
    // Each triple is station, elevation and curve length. Half the curve lies on each side of the
    // PVI, so it runs from 150 to 250, and both its ends are at 104 - 0.02 * 50 = 103.
    return VProfile({{0, 100, 0}, {200, 104, 100}, {400, 100, 0}});
}

TEST(VProfile, CrestAndSagCurvesFollowTheParabola)
{
    struct Case {
        const char* name;
        std::vector<PVI> pvis;
        // Worked out by hand from the PVIs, as fractions: the sag falls 9 m over 300 m, so g1 is
        // -0.03.
        double g1, g2;
    };
    const Case cases[] = {
        {"crest", {{0, 100, 0}, {200, 104, 100}, {400, 100, 0}}, 0.02, -0.02},
        {"sag", {{1000, 50, 0}, {1300, 41, 80}, {1500, 43, 0}}, -0.03, 0.01},
        {"grade break one way", {{0, 0, 0}, {100, 1, 60}, {300, 7, 0}}, 0.01, 0.03},
    };
    for (const Case& c : cases) {
        const VProfile v(c.pvis);
        ASSERT_FALSE(v.isEmpty()) << c.name;
        const PVI& p = c.pvis[1];
        const double l = p.curveLength;
        // Everything expected is built from the PVC. For the crest that is station 200 - 50 = 150
        // at elevation 104 - 0.02 * 50 = 103.
        const double pvc = p.station - l / 2;
        const double epvc = p.elevation - c.g1 * l / 2;
        EXPECT_NEAR(v.gradeIn(1), c.g1, 1e-12);
        EXPECT_NEAR(v.gradeOut(1), c.g2, 1e-12);
        // Runs 20 m onto the tangent at either side. A step of 2.5 has no rounding in binary, so x
        // lands exactly on 0 and on l, where the tangent and the parabola must meet.
        for (double x = -20; x <= l + 20; x += 2.5) {
            double e = 0, g = 0;
            ASSERT_TRUE(v.elevationAt(pvc + x, e, &g));
            double want, wantG;
            if (x < 0) {
                want = epvc + c.g1 * x;
                wantG = c.g1;
            } else if (x > l) {
                want = p.elevation + c.g2 * (x - l / 2);
                wantG = c.g2;
            } else {
                // Crest at x = 50: 103 + 0.02 * 50 - 0.04 * 2500 / 200 = 103.5.
                want = epvc + c.g1 * x + (c.g2 - c.g1) * x * x / (2 * l);
                wantG = c.g1 + (c.g2 - c.g1) * x / l;
            }
            EXPECT_NEAR(e, want, 1e-9) << c.name << " x " << x;
            EXPECT_NEAR(g, wantG, 1e-12) << c.name << " x " << x;
        }
        // The curve passes A L / 8 off the PVI.
        double e = 0;
        ASSERT_TRUE(v.elevationAt(p.station, e));
        EXPECT_NEAR(e, p.elevation + (c.g2 - c.g1) * l / 8, 1e-9);
    }
}

TEST(VProfile, CurvePropertiesGiveKAndTheHighOrLowPoint)
{
    VerticalCurveProperties pr;
    ASSERT_TRUE(vprofCrest().getPVIProperties(1, pr));
    EXPECT_TRUE(pr.crest);
    EXPECT_NEAR(pr.k, 25.0, 1e-12); // 100 m / 4 %
    EXPECT_NEAR(pr.pvcStation, 150, 1e-12);
    EXPECT_NEAR(pr.pvcElevation, 103, 1e-12);
    EXPECT_NEAR(pr.pvtStation, 250, 1e-12);
    EXPECT_NEAR(pr.pvtElevation, 103, 1e-12);
    ASSERT_TRUE(pr.hasHighLowPoint);
    EXPECT_NEAR(pr.highLowStation, 200, 1e-12);
    EXPECT_NEAR(pr.highLowElevation, 103.5, 1e-12);

    // Sag from -3 % to +1 % over 80 m: low point 60 m past the PVC.
    const VProfile sag({{1000, 50, 0}, {1300, 41, 80}, {1500, 43, 0}});
    ASSERT_TRUE(sag.getPVIProperties(1, pr));
    EXPECT_FALSE(pr.crest);
    // 80 m of curve over a grade change of 4 %.
    EXPECT_NEAR(pr.k, 20.0, 1e-12);
    ASSERT_TRUE(pr.hasHighLowPoint);
    EXPECT_NEAR(pr.highLowStation, 1260 + 60, 1e-9);
    // The grade starts at 1 so that the zero check below cannot pass on a value that was never
    // written.
    double e = 0, g = 1;
    ASSERT_TRUE(sag.elevationAt(pr.highLowStation, e, &g));
    EXPECT_NEAR(pr.highLowElevation, e, 1e-9);
    EXPECT_NEAR(g, 0.0, 1e-12);

    // Both grades rising: no turning point inside the curve.
    ASSERT_TRUE(VProfile({{0, 0, 0}, {100, 1, 60}, {300, 7, 0}}).getPVIProperties(1, pr));
    EXPECT_FALSE(pr.hasHighLowPoint);
    // Index 3 is one past the last of the three PVIs.
    EXPECT_FALSE(vprofCrest().getPVIProperties(3, pr));
}

TEST(VProfile, ElementsAtStationsAreNumberedInOrder)
{
    // The curves cover 80 to 120 and 275 to 325. The PVI at 200 has no curve, so it adds no
    // element of its own but still parts tangent 3 from tangent 4.
    const VProfile v({{0, 0, 0}, {100, 2, 40}, {200, 0, 0}, {300, 3, 50}, {400, 0, 0}});
    struct Row {
        double station;
        VElementKind kind;
        int number;
        int pvi;
    };
    // A curve reports its own PVI even ahead of it, as at 85; a tangent reports the PVI it leaves
    // from. The last station, 400, still belongs to the last tangent.
    const Row rows[] = {
        {10, VElementKind::Tangent, 1, 0},  {85, VElementKind::Curve, 2, 1},   {100, VElementKind::Curve, 2, 1},
        {150, VElementKind::Tangent, 3, 1}, {240, VElementKind::Tangent, 4, 2}, {300, VElementKind::Curve, 5, 3},
        {390, VElementKind::Tangent, 6, 3}, {400, VElementKind::Tangent, 6, 3},
    };
    for (const Row& r : rows) {
        const ProfileGeomData d = v.getGeomDataAtStation(r.station);
        EXPECT_EQ(d.kind, r.kind) << r.station;
        EXPECT_EQ(d.elementNumber, r.number) << r.station;
        EXPECT_EQ(d.pvi, r.pvi) << r.station;
    }
    EXPECT_EQ(v.getGeomDataAtStation(-1).kind, VElementKind::None);
    double e = 0;
    EXPECT_FALSE(v.elevationAt(400.5, e));
}

TEST(VProfile, CurvesThatDoNotFitAreRefusedAndChangeNothing)
{
    VProfile v({{0, 0, 0}, {100, 2, 40}, {200, 0, 0}, {300, 3, 0}, {400, 0, 0}});
    // A copy, so later edits to the profile cannot reach it.
    const std::vector<PVI> before = v.pvis();
    auto unchanged = [&] {
        // The sizes must agree before the loop indexes both lists; a failure here leaves only the
        // lambda, not the test.
        ASSERT_EQ(v.getPVICount(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(v.pvi(i).station, before[i].station);
            EXPECT_EQ(v.pvi(i).elevation, before[i].elevation);
            EXPECT_EQ(v.pvi(i).curveLength, before[i].curveLength);
        }
    };
    // PVI 2 has 80 m to the first curve's end and 100 m to PVI 3.
    EXPECT_DOUBLE_EQ(v.maxCurveLength(2), 160.0);
    // 161 needs 80.5 m on each side, and only 80 m is free before the PVI.
    EXPECT_EQ(v.addVerticalCurve(2, 161.0), StatusCode::UnableToFit);
    EXPECT_STREQ(statusMessage(StatusCode::UnableToFit), "Unable to fit");
    unchanged();
    // PVI 1 has 100 m free to each neighbour, so 200 is its limit.
    EXPECT_EQ(v.setCurveLength(1, 201.0), StatusCode::UnableToFit);
    EXPECT_EQ(v.addVerticalCurve(1, 20.0), StatusCode::InvalidValue); // has one
    // The first PVI has a grade on one side only and takes no curve.
    EXPECT_EQ(v.addVerticalCurve(0, 20.0), StatusCode::InvalidIndex);
    EXPECT_EQ(v.insertPVI(110, 5), StatusCode::CurvesOverlap); // inside the curve
    // The last PVI already stands at 400.
    EXPECT_EQ(v.insertPVI(400, 5), StatusCode::InvalidValue);
    EXPECT_EQ(v.movePVI(2, 310, 0), StatusCode::CurvesOverlap); // past its neighbour
    EXPECT_EQ(v.movePVI(2, 115, 0), StatusCode::CurvesOverlap); // into the curve
    EXPECT_EQ(v.deletePVI(0), StatusCode::InvalidIndex);
    unchanged();

    // Exactly the limit is accepted: the curve covers 120 to 280 and touches the first one at 120.
    ASSERT_EQ(v.addVerticalCurve(2, 160.0), StatusCode::Ok);
    // Must go again, or it would take room from the curve added at PVI 3 below.
    ASSERT_EQ(v.deleteVerticalCurve(2), StatusCode::Ok);
    EXPECT_EQ(v.deleteVerticalCurve(2), StatusCode::NotFound);
    ASSERT_EQ(v.addVerticalCurve(3), StatusCode::Ok); // the longest that fits
    EXPECT_DOUBLE_EQ(v.pvi(3).curveLength, 200.0);
    // A PVI squeezed between two curves has no room for its own.
    ASSERT_EQ(v.insertPVI(140, 2), StatusCode::Ok);
    // The inserted PVI took index 2 and moved the later ones up. Its curve covers 120 to 160.
    ASSERT_EQ(v.addVerticalCurve(2, 40.0), StatusCode::Ok);
    // Lands exactly on the end of that curve, which is allowed but leaves no length on that side.
    ASSERT_EQ(v.insertPVI(160, 2), StatusCode::Ok);
    EXPECT_EQ(v.addVerticalCurve(3), StatusCode::UnableToFit);
    ASSERT_EQ(v.deletePVI(3), StatusCode::Ok);
    // The 40 m curve moves along and now covers 125 to 165, still clear of the first curve's end
    // at 120.
    ASSERT_EQ(v.movePVI(2, 145, 1.5), StatusCode::Ok);
    double e = 0;
    ASSERT_TRUE(v.elevationAt(145, e));
    // The curve passes about 0.08 m below the PVI, so the elevation is near 1.5 but not equal to
    // it.
    EXPECT_LT(std::fabs(e - 1.5), 1.0);
}

TEST(VProfile, ControlPointsOfPvisAndCurves)
{
    const VProfile v = vprofCrest();
    int starts = 0;
    for (const auto& [id, kind] : v.getVerticalControlIds()) {
        EXPECT_FALSE(id.horizontal);
        double s = 0, e = 0;
        ASSERT_TRUE(v.getVerticalControlPoint(id, s, e));
        if (kind == eGripType::VSymParabStartPoint) {
            ++starts;
            EXPECT_NEAR(s, 150, 1e-12);
            EXPECT_NEAR(e, 103, 1e-12);
        }
    }
    EXPECT_EQ(starts, 1);
    // Three PVIs, and three more points for the single curve.
    EXPECT_EQ(v.getVerticalControlIds().size(), 3u + 3u);
}

TEST(VProfile, BestFitKeepsEverySampleWithinTolerance)
{
    // Ground along a rolling road: two crests and a sag with some roughness.
    std::vector<std::pair<double, double>> samples;
    const VProfile truth({{0, 100, 0}, {300, 109, 120}, {600, 97, 160}, {900, 105, 100}, {1200, 99, 0}});
    for (double s = 0; s <= 1200; s += 5) {
        double e = 0;
        ASSERT_TRUE(truth.elevationAt(s, e));
        // The roughness stays below the tighter tolerance of 0.1, so a smooth profile can still
        // satisfy it.
        samples.emplace_back(s, e + 0.03 * std::sin(s * 0.37));
    }
    for (double tol : {0.1, 0.5}) {
        VProfile fit;
        ASSERT_EQ(VProfile::createBestFit(samples, tol, fit), StatusCode::Ok);
        // 241 samples give a bound of 60, which rules out a PVI on every sample.
        EXPECT_LT(fit.getPVICount(), samples.size() / 4) << tol;
        int curves = 0;
        for (const PVI& p : fit.pvis())
            curves += p.curveLength > 0;
        EXPECT_GT(curves, 0);
        double worst = 0;
        for (const auto& [s, z] : samples) {
            double e = 0;
            // The fit has to reach both ends of the sampled range, or this fails at the first or
            // last sample.
            ASSERT_TRUE(fit.elevationAt(s, e));
            worst = std::max(worst, std::fabs(e - z));
        }
        EXPECT_LE(worst, tol + 1e-9) << tol;
    }
    VProfile fit;
    EXPECT_EQ(VProfile::createBestFit({{5, 1}}, 0.1, fit), StatusCode::TooFewSamples);
    // The doubled station and the NaN leave a single usable station.
    EXPECT_EQ(VProfile::createBestFit({{5, 1}, {5, 2}, {NAN, 3}}, 0.1, fit), StatusCode::TooFewSamples);
    EXPECT_EQ(VProfile::createBestFit({{5, 1}, {9, 2}}, -1, fit), StatusCode::InvalidValue);
    // Unordered samples are sorted first.
    ASSERT_EQ(VProfile::createBestFit({{10, 1}, {0, 0}, {5, 0.5}}, 0.01, fit), StatusCode::Ok);
    // Once sorted, the samples lie on one straight line, z = 0.1 s, so the two ends are enough.
    EXPECT_EQ(fit.getPVICount(), 2u);
}

} // namespace
