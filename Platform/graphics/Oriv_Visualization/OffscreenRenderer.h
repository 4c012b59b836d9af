#pragma once

// Drawing without a window: an OpenGL context of its own on an offscreen
// surface, framebuffer objects of any size, and the scene renderer. Gives
// screenshots of any size (tiled where one framebuffer cannot hold them) and
// id images of view rectangles. Screenshots show a background behind the
// scene (the view's sky) where the view supplies one. GUI thread only, like Qt's offscreen
// surfaces. Where no OpenGL 3.3 context can be made it says so once in the
// log and answers nothing.

#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/TerrainOverlayDrawing.h>
#include <Oriv_Visualization/TerrainShadingDrawing.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QImage>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QPainter;

namespace kvon {

class BrivoCamera;

class OffscreenRenderer {
public:
    using OverlayPainter = std::function<void(QPainter& painter, const BrivoCamera& camera, int width, int height)>;
    // The picture behind the scene for a camera and an image size,
    // stretched over the whole image; null: the plain clear colour.
    using BackgroundSource = std::function<QImage(const BrivoCamera& camera, int width, int height)>;

    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Makes the context on first use; false when there is none.
    bool isAvailable();

    // What screenshots draw with (SceneRenderer::setDrawSettings); the
    // defaults until set.
    void setDrawSettings(const VisOptions& options, const ContourLinesConfig& contourLines, bool geocentric);
    // The time screenshots draw the effects at (SceneRenderer::setEffectsTime).
    void setEffectsTime(double seconds);

    // The terrain overlays screenshots drape (SceneRenderer::setTerrainOverlays).
    void setTerrainOverlays(std::vector<TerrainOverlayDrawing> overlays);
    // The ground shading screenshots draw (SceneRenderer::setTerrainShading).
    void setTerrainShading(const TerrainShadingDrawing& shading);
    // The layers screenshots draw in full (SceneRenderer::setFullDetailLayers).
    void setFullDetailLayers(const std::set<int64_t>& layers);
    // Asked once per screenshot; empty (the default): no background.
    void setBackgroundSource(BackgroundSource source);

    // The scene seen by the camera in a width x height image (RGBA8888),
    // over the background, with the overlay painted last; a null image
    // without OpenGL or for an empty size.
    QImage screenShot(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                      const BrivoCamera& camera, int width, int height, const OverlayPainter& overlay);

    // The features visible in the pixel rectangle (x0, y0, w, h) of a
    // width x height view, each once, in drawing order; false without OpenGL.
    bool idsInRegion(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                     const BrivoCamera& camera, int width, int height, int x0, int y0, int w, int h,
                     std::vector<ObjectInfo>& ids);

    // The largest side of one framebuffer; screenshots above it are tiled.
    // Tests lower it to see tiling at small sizes.
    int maxTileSize();
    void setMaxTileSize(int size);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
