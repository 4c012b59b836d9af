// SceneRenderer's pictures over and under the scene: terrain overlays, the background, the overlay and image pieces.

#include <Oriv_Visualization/SceneRendererImpl.h>

#include <Oriv_Visualization/BrivoCamera.h>

#include <QImage>
#include <QOpenGLContext>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <unordered_map>
#include <utility>

namespace kvon {

namespace {

// Where a QImage's pixels go up without conversion: ARGB32 is BGRA in
// memory on little-endian machines, which GL reads as 8_8_8_8_REV.
struct SceneRendererPixelFormat {
    // The format the pixels must have on their way to GL; uploadImage converts the source only
    // when its own format differs.
    QImage::Format format;
    // Each pair chosen below reads four bytes a pixel, which the row length and pixel offsets in
    // uploadImage count on.
    GLenum glFormat, glType;
};

// The region's rectangles, those of one width and left edge that touch
// from one band to the next joined: the same pixels, not overlapping, in
// far fewer rectangles (overlapping label boxes cut a region into many
// thin bands).
std::vector<QRect> sceneRendererJoinBands(const QRegion& region)
{
    std::vector<QRect> joined;
    std::unordered_map<uint64_t, size_t> open; // (left, width) -> rectangle reaching the band
    std::unordered_map<uint64_t, size_t> next;
    // No band of a real region starts here, so the first rectangle opens a band.
    int bandTop = std::numeric_limits<int>::min();
    // QRegion hands out its rectangles band by band from the top, and those of one band share top
    // and height; the joining relies on that order.
    for (const QRect& r : region) {
        if (r.top() != bandTop) {
            bandTop = r.top();
            // `open` becomes what the band just finished left in `next`, so a rectangle can only
            // grow from the band directly before it.
            open.swap(next);
            next.clear();
        }
        // The cast to 32 bits keeps a negative left edge from spilling over the other half. Left
        // edges differ within a band, so a key occurs once in it.
        const uint64_t key = uint64_t(uint32_t(r.left())) << 32 | uint32_t(r.width());
        const auto it = open.find(key);
        // Two bands can have a gap between them, so equal edges are not enough. QRect's bottom is
        // inclusive: a rectangle with top 0 and height 10 has bottom 9, and joins one whose top is
        // 10.
        if (it != open.end() && joined[it->second].bottom() + 1 == r.top()) {
            joined[it->second].setBottom(r.bottom());
            next[key] = it->second;
        } else {
            // Taken before push_back, so it is the index of the rectangle about to be added.
            // Indices stay valid when the vector reallocates; pointers would not.
            next[key] = joined.size();
            joined.push_back(r);
        }
    }
    return joined;
}

// Chooses the layout an image goes up in. Formats GL can read as they stand are returned
// unchanged, so no conversion follows; the others become ARGB32, premultiplied or straight as
// asked.
SceneRendererPixelFormat sceneRendererUploadFormat(QImage::Format format, bool premultiplied)
{
    if (premultiplied && format == QImage::Format_RGBA8888_Premultiplied)
        return {format, GL_RGBA, GL_UNSIGNED_BYTE};
    if (!premultiplied && (format == QImage::Format_RGBA8888 || format == QImage::Format_RGBX8888))
        return {format, GL_RGBA, GL_UNSIGNED_BYTE};
    if (!premultiplied && (format == QImage::Format_ARGB32 || format == QImage::Format_RGB32))
        return {format, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    // An image already in ARGB32_Premultiplied also ends here when premultiplied colours are
    // wanted, and gets its own format back.
    return {premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32, GL_BGRA,
            GL_UNSIGNED_INT_8_8_8_8_REV};
}

} // namespace

// Draws the ground meshes again for each overlay, in list order, so later overlays blend over
// earlier ones. The drape program gets each mesh's offset from the overlay and the matrix from
// plan to image.
void SceneRenderer::Impl::drawTerrainOverlays(const RenderList::Snapshot& entries,
                                               const RenderList::LayerFilter& filter, const BrivoCamera& camera,
                                               const Mat4d& projection, const Frustum& frustum)
{
    // Straight alpha, matching the smooth upload below, which picks unpremultiplied formats.
    beginDrape(false);
    gl->glUseProgram(drapeProgram);
    gl->glUniform1i(drapeImageLoc, 0);
    for (const SceneRenderer::TerrainOverlay& overlay : terrainOverlays) {
        const Mat<3, float>& m = overlay.matrix;
        // The placement reads x = a*u + c*v + tx and y = b*u + d*v + ty. With a = d = 2, b = c = 0
        // and tx = 10, det is 4 and the inverse gives u = x/2 - 5, so x = 14 comes from u = 2.
        const double a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1), tx = m(2, 0), ty = m(2, 1);
        const double det = a * d - b * c;
        // Written as a negated comparison so that NaN is rejected along with zero; either would
        // spoil the division by det.
        if (overlay.image.isNull() || !(std::fabs(det) > 0.0) || !std::isfinite(det))
            continue;
        // The inverse of the placement, for column vectors (x, y, 1).
        const float planToImage[9] = {float(d / det),  float(-b / det), 0.0f, float(-c / det), float(a / det), 0.0f,
                                      float((c * ty - d * tx) / det), float((b * tx - a * ty) / det), 1.0f};
        ImageTexture& texture = terrainOverlayTextures[overlay.key];
        // Costs little on later frames: while the image's cacheKey stays the same, nothing is
        // missing and no pixels go up.
        uploadImage(texture, overlay.image, QRegion(overlay.image.rect()), true);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, texture.texture);
        gl->glUniformMatrix3fv(drapeMatrixLoc, 1, GL_FALSE, planToImage);
        gl->glUniform1f(drapeOpacityLoc, std::clamp(overlay.opacity, 0.0f, 1.0f));
        for (const auto& entry : entries) {
            // An empty filter lets every layer through. The entry's bounds are tested first, to
            // skip all its meshes at once.
            if (!entry->ground || (filter && !filter(entry->layer, entry->ground)) || !frustum.intersects(entry->bounds))
                continue;
            for (const auto& tree : entry->meshes) {
                const auto& mesh = tree->sharedMesh();
                // The upload check has to precede `meshes.at`, which throws for a mesh without an
                // entry.
                if (!frustum.intersects(tree->bounds()) || !isUploaded(mesh))
                    continue;
                const GpuMesh& gpu = meshes.at(mesh.get());
                float mvp[16];
                // Multiplied in double precision relative to the mesh's origin, and only then
                // narrowed to float.
                sceneRendererToFloats(projection * camera.viewMatrix(mesh->origin), mvp);
                gl->glUniformMatrix4fv(drapeMvpLoc, 1, GL_FALSE, mvp);
                // Subtracted as doubles, because floats near 4500000 are 0.5 apart: 4500000.25 -
                // 4500000 gives 0.25 here, but would be lost if each side were narrowed first.
                const Vec3d offset = mesh->origin - overlay.position;
                gl->glUniform3f(drapeOffsetLoc, float(offset.x), float(offset.y), float(offset.z));
                gl->glBindVertexArray(gpu.vao);
                gl->glDrawElements(GL_TRIANGLES, gpu.buffers->indexCount, GL_UNSIGNED_INT, nullptr);
            }
        }
    }
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    endDrape();
}

// Draws the index runs the frame recorded for each ground mesh once more, with a program that
// yields only contour lines. `adjust` is or-ed into the feature bits, so it must be a feature bit
// or 0.
void SceneRenderer::Impl::drawContourOverlay(const std::vector<ContourOverlayMesh>& ground, const BrivoCamera& camera,
                                             const Mat4d& projection, int adjust)
{
    // The bits also index `colour`: 4 | 64 is 68, or 76 with sceneRendererAdjust, both below its
    // 128 entries.
    const int features = sceneRendererSurface | sceneRendererContourOverlay | adjust;
    bool rebound = false;
    const ColourProgram& p = colourProgramFor(features, rebound);
    // Without its program (logged) no lines rather than the plain one painting the ground over.
    if (p.program != colour[features].program || !p.program)
        return;
    gl->glUseProgram(p.program);
    gl->glUniform1i(p.contours, 1);
    gl->glUniform1i(p.shading, 0);
    gl->glUniform1f(p.overlayLift, sceneRendererContourOverlayLift);
    // Premultiplied blending, unlike the terrain overlays.
    beginDrape(true);
    std::vector<const void*> firsts;
    std::vector<GLsizei> lengths;
    for (const ContourOverlayMesh& drawn : ground) {
        const auto it = meshes.find(drawn.mesh.get());
        if (it == meshes.end() || drawn.runs.empty())
            continue;
        // Up and elevation are asked for at each mesh's own origin, as in geocentric coordinates
        // the vertical turns from place to place.
        const ContourLinesConfig::Vertical vertical = ContourLinesConfig::verticalAt(drawn.mesh->origin, geocentric);
        gl->glUniform3f(p.upAxis, float(vertical.up.x), float(vertical.up.y), float(vertical.up.z));
        gl->glUniform1f(p.baseElevation, float(vertical.elevation));
        float mvp[16];
        sceneRendererToFloats(projection * camera.viewMatrix(drawn.mesh->origin), mvp);
        gl->glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp);
        const Vec3d eye = camera.viewPoint().eye - drawn.mesh->origin;
        gl->glUniform3f(p.eyeOffset, float(eye.x), float(eye.y), float(eye.z));
        firsts.clear();
        lengths.clear();
        for (const auto& [first, count] : drawn.runs) {
            // GL wants byte offsets into the bound index buffer, passed as pointers: a run
            // starting at index 300 begins at byte 1200.
            firsts.push_back(reinterpret_cast<const void*>(size_t(first) * sizeof(uint32_t)));
            lengths.push_back(count);
        }
        gl->glBindVertexArray(it->second.vao);
        // One call draws all runs of the mesh; `firsts` and `lengths` must stay parallel.
        gl->glMultiDrawElements(GL_TRIANGLES, lengths.data(), GL_UNSIGNED_INT, firsts.data(), GLsizei(lengths.size()));
    }
    endDrape();
}

void SceneRenderer::Impl::beginDrape(bool premultiplied)
{
    gl->glEnable(GL_BLEND);
    // The picture stays opaque: only the colour is blended.
    gl->glBlendFuncSeparate(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Drapes test against the ground's depth without writing their own, so one drape cannot hide
    // the next by its offset depth.
    gl->glDepthMask(GL_FALSE);
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_STENCIL_TEST);
    // Over the ground it lies on and over what is draped on it.
    gl->glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the fragments towards the viewer. Without them, ground drawn a second
    // time would fight with its own depth values.
    gl->glPolygonOffset(-2.0f, -4.0f);
}

// Sets fixed values instead of restoring saved ones. Face culling and the stencil test stay off
// after it.
void SceneRenderer::Impl::endDrape()
{
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glDepthMask(GL_TRUE);
    gl->glDisable(GL_BLEND);
}

void SceneRenderer::Impl::drawBackground(const Region& region)
{
    uploadImage(background, backgroundImage, QRegion(backgroundImage.rect()), true);
    const float w = float(region.width), h = float(region.height);
    // With neither depth test nor depth writes, the picture fills the viewport and leaves the
    // depth buffer as it was for the scene.
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDepthMask(GL_FALSE);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, background.texture);
    gl->glUseProgram(backgroundProgram);
    gl->glUniform1i(backgroundLoc, 0);
    if (region.shifted) { // the viewport covers the whole view
        gl->glUniform2f(uvMinLoc, 0.0f, 0.0f);
        gl->glUniform2f(uvMaxLoc, 1.0f, 1.0f);
    } else {
        // The part of the picture this region shows: in a view 1000 wide, x0 = 250 and subWidth =
        // 500 give u from 0.25 to 0.75.
        gl->glUniform2f(uvMinLoc, float(region.x0) / w, float(region.y0) / h);
        gl->glUniform2f(uvMaxLoc, float(region.x0 + region.subWidth) / w, float(region.y0 + region.subHeight) / h);
    }
    // The strip takes no vertex buffer, but a core profile context still needs a vertex array
    // bound to draw.
    gl->glBindVertexArray(emptyVao);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl->glBindVertexArray(0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glDepthMask(GL_TRUE);
    gl->glEnable(GL_DEPTH_TEST);
}

// Uploads just those pixels of `rects` that the texture does not hold yet. On return, even an
// early one, the texture is bound on unit 0, which drawOverlayQuads depends on.
void SceneRenderer::Impl::uploadImage(ImageTexture& target, const QImage& source, const QRegion& rects, bool smooth)
{
    // `smooth` also decides the alpha: smooth images go up straight, the others premultiplied. The
    // callers' blend functions must match.
    const SceneRendererPixelFormat pf = sceneRendererUploadFormat(source.format(), !smooth);
    gl->glActiveTexture(GL_TEXTURE0);
    if (!target.texture)
        gl->glGenTextures(1, &target.texture);
    gl->glBindTexture(GL_TEXTURE_2D, target.texture);
    // The filters are set only when storage is made, so one ImageTexture must keep to one value of
    // `smooth`.
    if (target.size != source.size() || target.glFormat != pf.glFormat || target.glType != pf.glType) {
        // Storage in the layout of the uploads, so they copy without conversion.
        target.size = source.size();
        target.glFormat = pf.glFormat;
        target.glType = pf.glType;
        // New storage holds no pixels. Clearing the key makes the check below empty `uploaded`
        // even when the image is the same as before.
        target.key = 0;
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.width(), source.height(), 0, pf.glFormat, pf.glType,
                         nullptr);
        const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
        // GL's default minifying filter reads mipmaps; none are made here, so the texture would be
        // incomplete without this.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // QImage changes its cacheKey when its pixels are altered, and then nothing uploaded earlier
    // counts any more.
    if (target.key != source.cacheKey()) {
        target.key = source.cacheKey();
        target.uploaded = QRegion();
    }
    // If columns 0 to 99 are there and 0 to 149 are asked for, only the 50 new ones go up.
    // Clipping to the image keeps the reads below inside its memory.
    const QRegion missing = rects.intersected(source.rect()).subtracted(target.uploaded);
    if (missing.isEmpty())
        return;
    const std::vector<QRect> pieces = sceneRendererJoinBands(missing);
    // A conversion goes over the whole image, so it waits until something is known to be missing.
    const QImage image = source.format() == pf.format ? source : source.convertToFormat(pf.format);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Counted in pixels, hence the division by four bytes. It lets GL step from row to row of the
    // full image while it reads a narrower rectangle.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, image.bytesPerLine() / 4);
    for (const QRect& r : pieces)
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, r.x(), r.y(), r.width(), r.height(), pf.glFormat, pf.glType,
                            image.constScanLine(r.y()) + size_t(r.x()) * 4);
    // Context state that would otherwise skew the next texture upload elsewhere.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    target.uploaded += missing;
}

void SceneRenderer::Impl::drawOverlay(const QImage& image, const QRegion& painted)
{
    const QRegion region = painted.intersected(image.rect());
    if (region.isEmpty())
        return;
    uploadImage(overlay, image, region, false);
    // Two triangles a rectangle; the rectangles do not overlap, so no pixel
    // is blended twice.
    overlayQuads.clear();
    // Joined from the whole painted region, not just from what was uploaded now, because
    // everything painted has to be drawn each time.
    for (const QRect& r : sceneRendererJoinBands(region)) {
        const float x0 = float(r.left()), y0 = float(r.top());
        // Left plus width, since QRect::right() is one less. A rectangle at (10, 20) of 30 by 40
        // ends at (40, 60).
        const float x1 = float(r.left() + r.width()), y1 = float(r.top() + r.height());
        // Four floats a vertex: the view pixel, then the image pixel. They are equal here, as the
        // overlay is drawn unscaled from the view's corner.
        overlayQuads.insert(overlayQuads.end(), {x0, y0, x0, y0, x1, y0, x1, y0, x1, y1, x1, y1,
                                                 x0, y0, x0, y0, x1, y1, x1, y1, x0, y1, x0, y1});
    }
    drawOverlayQuads(image.size(), image.width(), image.height());
}

// Expects `overlayQuads` filled and the picture bound on unit 0 by uploadImage. Both overlays and
// image pieces end here.
void SceneRenderer::Impl::drawOverlayQuads(const QSize& imageSize, int width, int height)
{
    gl->glBindVertexArray(overlayVao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayQuads.size() * sizeof(float)),
                     overlayQuads.data(), GL_STREAM_DRAW);
    gl->glViewport(0, 0, width, height);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_CULL_FACE);
    gl->glEnable(GL_BLEND);
    // The source factor is one because uploads without smoothing carry premultiplied colours.
    gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl->glUseProgram(overlayProgram);
    gl->glUniform1i(overlayLoc, 0);
    gl->glUniform2f(overlaySizeLoc, float(width), float(height));
    gl->glUniform2f(overlayImageSizeLoc, float(imageSize.width()), float(imageSize.height()));
    // One rectangle is 24 floats, which makes 6 vertices or two triangles.
    gl->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlayQuads.size() / 4));
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glUseProgram(0);
    gl->glDisable(GL_BLEND);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneRenderer::Impl::drawImagePieces(const QImage& image, const std::vector<std::pair<QRect, QRect>>& pieces,
                                          int width, int height)
{
    if (image.isNull() || pieces.empty() || width <= 0 || height <= 0)
        return;
    // Goes up whole, so pieces may take any part of it, and repeated calls with an unchanged image
    // upload nothing.
    uploadImage(pieceImage, image, QRegion(image.rect()), false);
    // Drawn in order, each blended over those before it, as a painter
    // would paint them.
    overlayQuads.clear();
    for (const auto& piece : pieces) {
        const QRect& from = piece.first;
        const QRect& to = piece.second;
        const float u0 = float(from.left()), v0 = float(from.top());
        const float u1 = float(from.left() + from.width()), v1 = float(from.top() + from.height());
        const float x0 = float(to.left()), y0 = float(to.top());
        const float x1 = float(to.left() + to.width()), y1 = float(to.top() + to.height());
        // Source and target sizes may differ: a piece of 10 by 10 drawn to 20 by 20 shows each
        // image pixel as a 2 by 2 block, given the nearest filter.
        overlayQuads.insert(overlayQuads.end(), {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                                                 x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1});
    }
    drawOverlayQuads(image.size(), width, height);
}

void SceneRenderer::setTerrainOverlays(std::vector<TerrainOverlay> overlays)
{
    // Textures of overlays no longer drawn go now, while the context is current.
    for (auto it = d->terrainOverlayTextures.begin(); it != d->terrainOverlayTextures.end();) {
        const bool kept = std::any_of(overlays.begin(), overlays.end(),
                                      [&it](const TerrainOverlay& o) { return o.key == it->first; });
        // With another context current, or none, the entry stays in the map and is looked at again
        // on the next call; dropping it would lose the texture's name before it could be deleted.
        if (!kept && d->gl && QOpenGLContext::currentContext() == d->context) {
            d->gl->glDeleteTextures(1, &it->second.texture);
            it = d->terrainOverlayTextures.erase(it);
        } else {
            ++it;
        }
    }
    // A texture kept for its key is reused as it is if the new overlay's image has the same
    // cacheKey; otherwise the next draw refills it.
    d->terrainOverlays = std::move(overlays);
}

void SceneRenderer::setBackgroundImage(const QImage& image)
{
    // Touches no GL state, so no context has to be current; drawBackground brings the texture up
    // to date.
    d->backgroundImage = image;
}

void SceneRenderer::drawOverlay(const QImage& overlay)
{
    if (isValid() && !overlay.isNull())
        d->drawOverlay(overlay, QRegion(overlay.rect()));
}

void SceneRenderer::drawOverlay(const QImage& overlay, const QRegion& painted)
{
    // Pixels outside `painted` are neither uploaded nor drawn.
    if (isValid() && !overlay.isNull())
        d->drawOverlay(overlay, painted);
}

void SceneRenderer::drawImagePieces(const QImage& image, const std::vector<std::pair<QRect, QRect>>& pieces,
                                    int width, int height)
{
    // The null image, the empty list and sizes of zero or less are turned away in the Impl method.
    if (isValid())
        d->drawImagePieces(image, pieces, width, height);
}

} // namespace kvon
