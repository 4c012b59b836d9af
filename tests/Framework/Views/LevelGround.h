#pragma once

// Level ground at height 0 for view tests that click on the ground: a
// 400 m square round (x, y) in the view's render list, so the view's hits
// and picks find it without tiles from the model.

#include <Framework/KvonView.h>

#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <memory>

namespace viewtest {

// Sizes the view and its graphics context, sets its camera and lays the ground
// round (x, y); null when the view has no graphics context.
inline kvon::BrivoGraphicsContext* showLevelGround(kvon::KvonView& view, double x, double y,
                                                   const kvon::ViewPoint& camera, int width = 800, int height = 600)
{
    kvon::BrivoGraphicsContext* gc = view.GetGC();
    if (!gc)
        return nullptr;
    // The widget too: what stands in the view (the grips' bars) is placed
    // within the widget's own rectangle.
    view.resize(width, height);
    gc->setSize(width, height);
    gc->setViewPoint(camera);
    auto mesh = std::make_shared<kvon::SceneMesh>();
    mesh->addFeature(kvon::ObjectInfo(1, 1),
                     {{x - 200, y - 200, 0}, {x + 200, y - 200, 0}, {x + 200, y + 200, 0}, {x - 200, y + 200, 0}},
                     {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
    gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {mesh}, true);
    return gc;
}

} // namespace viewtest
