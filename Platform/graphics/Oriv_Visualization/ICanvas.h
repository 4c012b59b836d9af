#pragma once

// The canvas of a 3-D view: what callers outside the view may ask of the
// graphics behind it. The view's graphics context (BrivoGraphicsContext) is
// the one implementation.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/HitTestFilter.h>
#include <Oriv_Visualization/Ray.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QImage;

namespace kvon {

class AnnoAPI;
class TextRenderer;
class ContourLinesConfig;
class GizmoLayer;
class ICamera;
class IImage;
class LocalCS;
struct TerrainOverlayConfig;

// What a view draws highlighted, each in a colour blended over it by the
// colour's alpha: a feature (part -1: every part of it) or one part.
using HighlightMap = std::map<ObjectInfo, Color>;

class ICanvas {
public:
    virtual ~ICanvas();

    // Size of the drawing surface in pixels; 0 before the view is laid out.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Rendering pauses nest: every pauseRendering needs one resumeRendering.
    // While paused the view presents its last frame and draws nothing new.
    virtual void pauseRendering() = 0;
    virtual void resumeRendering() = 0;
    virtual bool renderingPaused() const = 0;

    // Terrain overlays drawn on this canvas and their display state (not the
    // model's). Adding one that is there already keeps its state.
    virtual void addTerrainOverlay(const ClassFeatureID& id) = 0;
    virtual void removeTerrainOverlay(const ClassFeatureID& id) = 0;
    virtual std::vector<ClassFeatureID> terrainOverlays() const = 0; // ordered by id
    virtual bool containsOverlay(const ClassFeatureID& id) const = 0;
    virtual void setTerrainOverlayOpacity(const ClassFeatureID& id, float opacity) = 0;
    virtual void setTerrainOverlayVisible(const ClassFeatureID& id, bool visible) = 0;
    // Placement and stacking of an overlay drawn here. A canvas without
    // overlays has none: the defaults answer false and ignore the priority.
    virtual bool getTerrainOverlay(const ClassFeatureID& id, TerrainOverlayConfig& config) const;
    virtual bool setTerrainOverlayPlacement(const ClassFeatureID& id, const Vec<3, double>& position,
                                            const Mat<3, float>& matrix);
    // Higher priorities are drawn above lower ones.
    virtual void setTerrainOverlayRenderPriority(const ClassFeatureID& id, int priority);
    // The image draped for the overlay (none: nothing drawn).
    virtual void setTerrainOverlayImage(const ClassFeatureID& id, const QImage& image);

    // What is drawn at the pixel: fills the world point and the object hit
    // (either pointer may be null) and answers true on a hit. A canvas that
    // has drawn no scene hits nothing: the default answers false.
    virtual bool hitTest(const Vec<2, int>& pixel, HitTestFilter filter, Vec<3, double>* world,
                         ObjectInfo* object) const;

    // The features and gizmos drawn in the pixel box from `min` to `max`
    // (both included), each once, in drawing order; tile sets whose type
    // bit is not in `tileSetTypeMask` are left out. Appends to `ids` and
    // answers true when the region could be read. A canvas that has drawn no
    // scene has no ids anywhere: the default answers false.
    virtual bool getIDsInRegion(const Vec<2, int>& min, const Vec<2, int>& max, uint32_t tileSetTypeMask,
                                std::vector<ObjectInfo>& ids) const;

    // Whether the scene is drawn in earth-centred coordinates (up is away
    // from the earth's centre) rather than a model's own (z up). Decided by
    // how the scene was built, never by how far a point lies from the
    // origin: a projected model's points lie millions of metres from it.
    // The default is a model's own coordinates.
    virtual bool isGeocentric() const;
    // Moves a world point onto the terrain drawn here, searching along the
    // scene's up direction; true when terrain was found under it. A canvas
    // that has drawn no terrain finds none: the default answers false and
    // leaves the point alone.
    virtual bool findElevationECEF(Vec<3, double>& point) const;
    // The pixel (x, y, y growing downwards) of a world point and its depth
    // along the viewing direction (below 0: behind the camera). Without a
    // camera the default puts every point behind it.
    virtual Vec<3, double> world2Screen(const Vec<3, double>& world) const;
    // The camera the canvas draws with; none by default.
    virtual ICamera* getCamera() const;
    // The view ray through the centre of a pixel (unit direction, from the
    // eye). Without a camera the default ray has no direction.
    virtual Ray screen2WorldRay(int x, int y) const;
    // The scene drawn into an image of width x height pixels, seen by
    // `camera` (the canvas's own camera when null), independent of the
    // canvas size. The default has nothing to draw: null.
    virtual std::unique_ptr<IImage> screenShot(unsigned width, unsigned height, const ICamera* camera) const;
    // Counts changes of the drawn scene, so that callers waiting for
    // graphics retry only after something changed. 0: nothing drawn yet.
    virtual uint64_t getSceneTransactionNumber() const;
    // Counts the changes of the drawn features only (tiles, their meshes and
    // what of them is shown), not of gizmos or labels, so that a gizmo
    // measured on the features follows them without following itself.
    // The default draws no features: 0.
    virtual uint64_t getFeatureSceneRevision() const;
    // Edit preview of features: `box`, when given, is extended by the box of
    // what is drawn of them, in `cs` (world coordinates without one); answers
    // whether anything of them is drawn. Every beginEdit needs an endEdit.
    // The default has drawn nothing: false, the box unchanged.
    virtual bool beginEdit(const std::vector<ObjectInfo>& objects, const LocalCS* cs, BBox<3, float>* box);
    virtual void endEdit();
    // What is drawn of the objects as triangles (three corners each) in
    // `cs` (world coordinates without one), with their colours' alpha left
    // to the caller: the scene a preview of them is made from. Empty for a
    // canvas that draws nothing (the default) or objects it does not show.
    virtual std::vector<Vec<3, float>> getEditScene(const std::vector<ObjectInfo>& objects, const LocalCS* cs) const;
    // The contour lines drawn over the ground: a copy into `config`, or
    // false when the canvas draws none (the default). A canvas that has none
    // ignores setRenderingEffect; one that has takes the whole record.
    virtual bool getRenderingEffectConfig(ContourLinesConfig& config) const;
    virtual void setRenderingEffect(const ContourLinesConfig& config);
    // The highlights of the next frames, replaced whole (selection and
    // mouse-over together). A canvas that draws nothing ignores them.
    virtual void setHighlights(const HighlightMap& highlights);
    // The 3-D gizmos drawn over the scene (GizmoLayer.h); a canvas that
    // draws nothing has none: null by default. Shared, so that a gizmo that
    // outlives its canvas finds it gone rather than dangling.
    virtual std::shared_ptr<GizmoLayer> gizmoLayer() const;
    // The text labels anchored in the scene (AnnoAPI.h); null by default,
    // for a canvas that draws nothing.
    virtual AnnoAPI* getAnnoAPI() const;
    // What the canvas draws its texts with (Oriv_TextRendering); none by
    // default, and a canvas that keeps none ignores the set.
    virtual std::shared_ptr<TextRenderer> getTextRenderer() const;
    virtual void setTextRenderer(std::shared_ptr<TextRenderer> renderer);
};

} // namespace kvon
