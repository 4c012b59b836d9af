#pragma once

// A real document view of 800 x 600 looking straight down from 150 m at a
// ground square of 400 m about the origin: enough for tools that edit
// regions on the ground.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <gtest/gtest.h>

#include <QPointF>

#include <memory>

namespace groundview {

class GroundViewFixture : public viewtest::DocumentViewFixture {
protected:
    static constexpr int kWidth = 800, kHeight = 600;

    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        gc = view->GetGC();
        ASSERT_NE(gc, nullptr);
        gc->setSize(kWidth, kHeight);
        gc->setViewPoint(kvon::ViewPoint({0, -1, 150}, {0, 0, 0}, {0, 0, 1}));
        auto mesh = std::make_shared<kvon::SceneMesh>();
        mesh->addFeature(kvon::ObjectInfo(1, 1), {{-200, -200, 0}, {200, -200, 0}, {200, 200, 0}, {-200, 200, 0}},
                         {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
        gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {mesh}, true);
        ASSERT_EQ(kvon::KvonApplication::Instance()->ActiveDocumentView(), view.data());
    }

    QPointF pixel(double x, double y) const
    {
        const kvon::Vec3d s = gc->camera()->world2Screen(kvon::Vec3d(x, y, 0), kWidth, kHeight);
        return QPointF(s.x, s.y);
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
};

} // namespace groundview
