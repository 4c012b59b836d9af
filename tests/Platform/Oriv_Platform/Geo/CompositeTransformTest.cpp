/*
 * Checks that a composite transform runs its steps in order over arrays of points and reports
 * failure per point. Small function-backed transforms stand in for real steps, so the expected
 * values can be worked out by hand. The tests go from single points, through batches with one
 * rejected point, to a real chain of two coordinate system conversions compared with the direct
 * conversion.
 */
#include <Oriv_Platform/Geo/CompositeTransform.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using kvon::CompositeTransform;
using kvon::ITransform;
using kvon::Vec3d;

namespace {

// Applies `step` to every point; a point for which it answers false keeps
// its values.
class CtFunctionTransform : public ITransform {
public:
    explicit CtFunctionTransform(std::function<bool(double&, double&, double*)> step) : m_step(std::move(step)) {}
    bool TransformPoints(double* x, double* y, double* z, size_t count) const override
    {
        bool ok = true;
        for (size_t i = 0; i < count; ++i) {
            // The step works on copies, so whatever it wrote before answering false never reaches
            // the caller's arrays. Without a z array the step gets a null pointer and has to test
            // for it.
            double px = x[i], py = y[i], pz = z ? z[i] : 0.0;
            if (!m_step(px, py, z ? &pz : nullptr)) {
                ok = false;
                // One rejected point does not end the batch: the rest are still transformed, and
                // only the overall answer turns false.
                continue;
            }
            x[i] = px;
            y[i] = py;
            if (z)
                z[i] = pz;
        }
        return ok;
    }

private:
    std::function<bool(double&, double&, double*)> m_step;
};

std::shared_ptr<const ITransform> ctAddToX(double offset)
{
    return std::make_shared<CtFunctionTransform>([offset](double& x, double&, double*) {
        x += offset;
        return true;
    });
}

std::shared_ptr<const ITransform> ctDoubleAll()
{
    return std::make_shared<CtFunctionTransform>([](double& x, double& y, double* z) {
        x *= 2.0;
        y *= 2.0;
        if (z)
            *z *= 2.0;
        return true;
    });
}

// Fails for x above the limit.
std::shared_ptr<const ITransform> ctRejectXAbove(double limit)
{
    return std::make_shared<CtFunctionTransform>([limit](double& x, double&, double*) { return x <= limit; });
}

TEST(CompositeTransform, AppliesItsStepsInOrder)
{
    // The two orders give different x, which is what shows the order: (1 + 1) * 2 = 4 here, but 1
    // * 2 + 1 = 3 below.
    const CompositeTransform addThenDouble({ctAddToX(1.0), ctDoubleAll()});
    Vec3d p(1.0, 2.0, 3.0);
    ASSERT_TRUE(addThenDouble.Transform(p));
    EXPECT_EQ(p, Vec3d(4.0, 4.0, 6.0));

    // A null step is skipped rather than failing the chain.
    const CompositeTransform doubleThenAdd({ctDoubleAll(), nullptr, ctAddToX(1.0)});
    p = Vec3d(1.0, 2.0, 3.0);
    ASSERT_TRUE(doubleThenAdd.Transform(p));
    EXPECT_EQ(p, Vec3d(3.0, 4.0, 6.0));

    // A chain without steps succeeds and leaves the point alone.
    const CompositeTransform empty({});
    EXPECT_TRUE(empty.Transform(p));
    EXPECT_EQ(p, Vec3d(3.0, 4.0, 6.0));
}

// A point that fails in a later step gets its input back, not the values
// the earlier steps gave it; the other points are transformed.
TEST(CompositeTransform, FailedPointsKeepTheirInput)
{
    // x = 1 becomes 11, passes the limit and doubles to 22. x = 7 becomes 17, is rejected, and
    // must come back as 7, not 17.
    const CompositeTransform chain({ctAddToX(10.0), ctRejectXAbove(15.0), ctDoubleAll()});
    double x[] = {1.0, 7.0, 2.0};
    double y[] = {1.0, 1.0, 1.0};
    double z[] = {5.0, 6.0, 7.0};
    EXPECT_FALSE(chain.TransformPoints(x, y, z, 3));
    EXPECT_EQ(x[0], 22.0);
    EXPECT_EQ(z[0], 10.0);
    EXPECT_EQ(x[1], 7.0);
    EXPECT_EQ(y[1], 1.0);
    EXPECT_EQ(z[1], 6.0);
    EXPECT_EQ(x[2], 24.0);

    // The same without z, now with the failing point first, so that a good point after it is seen
    // to be finished.
    double x2[] = {7.0, 1.0};
    double y2[] = {3.0, 3.0};
    EXPECT_FALSE(chain.TransformPoints(x2, y2, nullptr, 2));
    EXPECT_EQ(x2[0], 7.0);
    EXPECT_EQ(y2[0], 3.0);
    EXPECT_EQ(x2[1], 22.0);
    EXPECT_EQ(y2[1], 6.0);
}

TEST(CompositeTransform, ChainsCoordinateSystems)
{
    using kvon::SRSCoordSys;
    using kvon::SRSTransform;
    const auto utm = SRSCoordSys::Create(L"EPSG:32633");
    const auto mercator = SRSCoordSys::Create(L"EPSG:3857");
    const CompositeTransform chain(
        {SRSTransform::Create(utm, SRSCoordSys::LL84()), SRSTransform::Create(SRSCoordSys::LL84(), mercator)});
    // The chain passes through degrees in the middle, so its result must match converting the same
    // place from degrees directly.
    Vec3d viaChain(500000.0, 5761038.2126, 4.0);
    ASSERT_TRUE(chain.Transform(viaChain));
    // UTM 33N easting 500 km lies on 15 degrees east.
    Vec3d direct(15.0, 52.0, 4.0);
    ASSERT_TRUE(SRSTransform::Create(SRSCoordSys::LL84(), mercator)->Transform(direct));
    EXPECT_NEAR(viaChain.x, direct.x, 1e-3);
    EXPECT_NEAR(viaChain.y, direct.y, 1e-3);
    EXPECT_EQ(viaChain.z, 4.0);
}

} // namespace
