/*
 * Gives the optional canvas calls their do-nothing answers, so an implementation overrides only
 * what it supports. Queries that fill an output argument answer false and leave it untouched, and
 * setters drop what they are given.
 */
#include "ICanvas.h"

#include <Oriv_Image/IImage.h>

namespace kvon {

ICanvas::~ICanvas() = default;

bool ICanvas::hitTest(const Vec<2, int>&, HitTestFilter, Vec<3, double>*, ObjectInfo*) const
{
    return false;
}

bool ICanvas::getTerrainOverlay(const ClassFeatureID&, TerrainOverlayConfig&) const
{
    return false;
}

bool ICanvas::setTerrainOverlayPlacement(const ClassFeatureID&, const Vec<3, double>&, const Mat<3, float>&)
{
    return false;
}

void ICanvas::setTerrainOverlayRenderPriority(const ClassFeatureID&, int) {}

void ICanvas::setTerrainOverlayImage(const ClassFeatureID&, const QImage&) {}

bool ICanvas::getIDsInRegion(const Vec<2, int>&, const Vec<2, int>&, uint32_t, std::vector<ObjectInfo>&) const
{
    return false;
}

bool ICanvas::isGeocentric() const
{
    return false;
}

bool ICanvas::findElevationECEF(Vec<3, double>&) const
{
    return false;
}

Vec<3, double> ICanvas::world2Screen(const Vec<3, double>&) const
{
    // The depth of -1 is what marks the point as behind the camera: a caller that reads only x and
    // y would take it for the top-left corner (0, 0).
    return Vec<3, double>(0.0, 0.0, -1.0);
}

ICamera* ICanvas::getCamera() const
{
    return nullptr;
}

Ray ICanvas::screen2WorldRay(int, int) const
{
    return Ray();
}

// Returning this unique_ptr needs the full definition of IImage for its deleter, hence the include
// above; the header only declares the class.
std::unique_ptr<IImage> ICanvas::screenShot(unsigned, unsigned, const ICamera*) const
{
    return nullptr;
}

uint64_t ICanvas::getSceneTransactionNumber() const
{
    // Stays 0, so a caller that retries when the number changes does not retry here.
    return 0;
}

uint64_t ICanvas::getFeatureSceneRevision() const
{
    return 0;
}

bool ICanvas::beginEdit(const std::vector<ObjectInfo>&, const LocalCS*, BBox<3, float>*)
{
    return false;
}

void ICanvas::endEdit() {}

std::vector<Vec<3, float>> ICanvas::getEditScene(const std::vector<ObjectInfo>&, const LocalCS*) const
{
    return {};
}

bool ICanvas::getRenderingEffectConfig(ContourLinesConfig&) const
{
    return false;
}

void ICanvas::setRenderingEffect(const ContourLinesConfig&) {}

void ICanvas::setHighlights(const HighlightMap&) {}

std::shared_ptr<GizmoLayer> ICanvas::gizmoLayer() const
{
    return nullptr;
}

AnnoAPI* ICanvas::getAnnoAPI() const
{
    return nullptr;
}

std::shared_ptr<TextRenderer> ICanvas::getTextRenderer() const
{
    return nullptr;
}

void ICanvas::setTextRenderer(std::shared_ptr<TextRenderer>) {}

} // namespace kvon
