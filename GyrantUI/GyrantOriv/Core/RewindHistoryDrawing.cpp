/*
 * Paints the rewind film strip as a 2D overlay: the marker first, then for each entry its
 * thumbnail or a placeholder, with two frames on top. Boxes, weights and the marker position are
 * taken as already stored in the history; none is computed here. EndRender pairs with a
 * BeginRender that succeeded, so a refused BeginRender leaves at once.
 */
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>

namespace Gyrant {

namespace {

enum : int32_t {
    rewindFrameTexture = 89,
    rewindActiveFrameTexture = 90,
    rewindMarkerTexture = 91,
    rewindSnappedMarkerTexture = 92,
    rewindPlaceholderTexture = 100,
};

void rewindDrawImage(Renderer& renderer, int32_t texture, const Box2& box, double opacity)
{
    ResourceIcon2D image{TextureID(texture)};
    image.SetBox(box);
    image.SetOpacity(opacity);
    renderer.Render(&image);
}

} // namespace

void RewindHistory::Draw(const CameraParameters& camera)
{
    if (!renderer || !rewinding || entries.empty())
        return;
    const Vector2 half(viewportWidth / 2.0, viewportHeight / 2.0);
    if (!renderer->BeginRender(Box2{half, half}, camera, Renderer::Overlay2D))
        return;
    rewindDrawImage(*renderer, snapped ? rewindSnappedMarkerTexture : rewindMarkerTexture,
                    Box2{marker, Vector2(64.0, 64.0)}, 1.0);
    for (RewindEntry& entry : entries) {
        if (entry.thumbnail)
            renderer->Render(entry.thumbnail);
        else
            rewindDrawImage(*renderer, rewindPlaceholderTexture, entry.box, 1.0);
        // The two frames cross-fade on the weight: at 0.25 the plain frame has opacity 0.75 and
        // the active one 0.25.
        rewindDrawImage(*renderer, rewindFrameTexture, entry.box, 1.0 - entry.weight);
        rewindDrawImage(*renderer, rewindActiveFrameTexture, entry.box, entry.weight);
    }
    renderer->EndRender();
}

} // namespace Gyrant
