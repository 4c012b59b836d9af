#pragma once

// A real document view over the sample model (with the standard classes)
// looking down at level ground round (kX, kY), the model's coordinates of
// its centre, for the design-geometry draw tools; `pixel` gives the view
// pixel of a point given relative to that centre.

#include "Framework/Views/ViewTestSupport.h"
#include "Framework/Views/LevelGround.h"

#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <gtest/gtest.h>

#include <QPointF>

#include <memory>

namespace dglevelground {

constexpr double kX = 500250.0, kY = 5500250.0;
constexpr int kWidth = 800, kHeight = 600;

class LevelGroundFixture : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        gc = viewtest::showLevelGround(*view, kX, kY, kvon::ViewPoint({kX, kY - 60, 120}, {kX, kY, 0}, {0, 0, 1}),
                                       kWidth, kHeight);
        ASSERT_NE(gc, nullptr);
    }
    void prepareDatabase(kvon::Database& db) override { ASSERT_TRUE(kvon::StandardClasses::AddMissing(db)); }
    bool preparesTheSameSampleForEachTest() const override { return true; }

    QPointF pixel(double x, double y) const
    {
        const kvon::Vec3d screen = gc->camera()->world2Screen(kvon::Vec3d(kX + x, kY + y, 0), kWidth, kHeight);
        return QPointF(screen.x, screen.y);
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
};

} // namespace dglevelground
