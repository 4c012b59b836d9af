// SceneRenderer's shadow pass: the sun's shadow map drawn from the scene and laid on what is drawn after.

#include <Oriv_Visualization/SceneRendererImpl.h>

#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/ShadowPass.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

namespace kvon {

void SceneRenderer::Impl::castPlacedShadows(const std::vector<std::shared_ptr<const ModelInstances>>& placed,
                                            const Vec3d& eye)
{
    SceneInstanceDrawer& drawer = instanceDrawerMade();
    const int flush = int(sceneRendererFlushTriangles());
    for (const auto& models : placed)
        drawer.drawShadowCasters(*models, lightViewProjection, lightOrigin, eye, flush);
}

void SceneRenderer::Impl::prepareShadows(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                                         const BrivoCamera& camera, const Region& region)
{
    sunBelow = false;
    if (!options.shadows || !camera.hasView() || region.width <= 0 || region.height <= 0) {
        shadowCasters.clear();
        shadowPlaced.clear();
        shadowMapWhole = false;
        return;
    }
    Vec3d towardsSun;
    if (!ShadowPass::SunDirection(options, camera.viewPoint().target, geocentric, towardsSun)) {
        // The sun under the horizon lights nothing.
        sunBelow = shadowsThisFrame = std::isfinite(options.sunAltitude) && std::isfinite(options.sunAzimuth);
        return;
    }
    // The map covers what the whole view sees (the same in each of its
    // parts), within a few times the distance looked across.
    BrivoCamera viewCamera = camera;
    viewCamera.setViewportSize(region.width, region.height);
    const Frustum frustum = viewCamera.frustum();
    BBox3d scene, seen;
    for (const auto& entry : entries) {
        if (filter && !filter(entry->layer, entry->ground))
            continue;
        scene.extend(entry->bounds);
        if (frustum.intersects(entry->bounds))
            seen.extend(entry->bounds);
    }
    const Vec3d eye = camera.viewPoint().eye, target = camera.viewPoint().target;
    const double reach = 3.0 * std::max(1.0, (target - eye).length());
    BBox3d focus;
    for (int axis = 0; axis < 3; ++axis) {
        focus.min[axis] = std::max(seen.min[axis], std::min(eye[axis], target[axis]) - reach);
        focus.max[axis] = std::min(seen.max[axis], std::max(eye[axis], target[axis]) + reach);
    }
    GLint maxTexture = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    const int mapSize = ShadowPass::MapSize(options, maxTexture);
    double depthRange = 0.0, texelSize = 0.0;
    if (!ShadowPass::FitLight(towardsSun, focus, scene, mapSize, lightViewProjection, lightOrigin, depthRange,
                              texelSize))
        return;
    std::vector<ShadowPass::Caster> casters;
    std::vector<std::shared_ptr<const SceneMesh>> castBy;
    std::vector<std::shared_ptr<const ModelInstances>> placedCasters;
    bool whole = true;
    const auto cast = [&](const std::shared_ptr<const SceneMesh>& mesh) {
        // Areas lying on the ground shade nothing; see-through shapes neither.
        if (mesh->underlay || mesh->onEarthwork || mesh->translucent)
            return;
        const bool fresh = !isUploaded(mesh);
        if (fresh && uploadBudget > 0 && uploadedThisFrame >= uploadBudget) {
            uploadsDeferred = true;
            whole = false;
            return;
        }
        bool made = false;
        GpuMesh& gpu = upload(mesh, made);
        if (made) {
            ++counts.meshesUploaded;
            uploadedThisFrame += mesh->triangleCount();
        }
        casters.push_back({gpu.vao, int(gpu.buffers->indexCount), mesh->origin});
        castBy.push_back(mesh);
    };
    for (const auto& entry : entries) {
        if (filter && !filter(entry->layer, entry->ground))
            continue;
        // Only what the light's volume holds.
        if (ShadowPass::BoxInLight(entry->bounds, lightViewProjection, lightOrigin) < 0)
            continue;
        placedCasters.insert(placedCasters.end(), entry->instances.begin(), entry->instances.end());
        // The coarsest level within a texel of the map: the sun sees every
        // place from the same distance.
        int level = 0;
        if (levelOfDetail)
            for (int l = int(entry->levels.size()); l > 0 && level == 0; --l)
                if (entry->levels[size_t(l) - 1].error <= texelSize)
                    level = l;
        if (level == 0) {
            for (const auto& tree : entry->meshes)
                cast(tree->sharedMesh());
        } else {
            for (const auto& mesh : entry->levels[size_t(level) - 1].meshes)
                cast(mesh);
        }
    }
    if (!shadowPass)
        shadowPass = std::make_unique<ShadowPass>(gl);
    // Places whose levels go by the eye's distance are cast again when it moves.
    const bool placedKept =
        placedCasters == shadowPlaced
        && (eye == shadowPlacedEye || std::none_of(placedCasters.begin(), placedCasters.end(), [](const auto& placed) {
                return placed->model().levels().size() > 1;
            }));
    const bool kept = shadowMapWhole && whole && castBy == shadowCasters && placedKept && shadowMapSize == mapSize
                      && shadowMapMatrix == lightViewProjection && shadowMapOrigin == lightOrigin;
    if (!kept) {
        shadowMapWhole = false;
        std::function<void()> castPlaced;
        if (!placedCasters.empty())
            castPlaced = [&] { castPlacedShadows(placedCasters, eye); };
        if (!shadowPass->render(casters, lightViewProjection, lightOrigin, mapSize, castPlaced))
            return;
        ++counts.shadowMaps;
        shadowCasters = std::move(castBy);
        shadowPlaced = std::move(placedCasters);
        shadowPlacedEye = eye;
        shadowMapMatrix = lightViewProjection;
        shadowMapOrigin = lightOrigin;
        shadowMapSize = mapSize;
        shadowMapWhole = whole;
    }
    // Looked up a little nearer the sun than the surface: more so the lower
    // the sun, as the ground's depth then changes faster from texel to texel.
    const double sine = std::max(0.2, dot(towardsSun, ContourLinesConfig::verticalAt(target, geocentric).up));
    shadowBias = float(2.0 * texelSize / sine / depthRange);
    shadowTexel = 1.0f / float(mapSize);
    gl->glActiveTexture(GL_TEXTURE3);
    gl->glBindTexture(GL_TEXTURE_2D, shadowPass->texture());
    gl->glActiveTexture(GL_TEXTURE0);
    shadowsThisFrame = true;
}

void SceneRenderer::Impl::applyShadowMap(const SceneRenderer::ShadowMap& map)
{
    sunBelow = map.sunBelow;
    shadowsThisFrame = map.on;
    if (!map.on || map.sunBelow)
        return;
    lightViewProjection = map.lightViewProjection;
    lightOrigin = map.lightOrigin;
    shadowBias = map.bias;
    shadowTexel = map.texel;
    // Bound in this context after the other finished it: only then are its
    // changes seen here.
    gl->glActiveTexture(GL_TEXTURE3);
    gl->glBindTexture(GL_TEXTURE_2D, map.texture);
    gl->glActiveTexture(GL_TEXTURE0);
}

SceneRenderer::ShadowMap SceneRenderer::drawShadowMap(const RenderList::Snapshot& entries,
                                                      const RenderList::LayerFilter& filter,
                                                      const BrivoCamera& camera, const Region& region)
{
    ShadowMap map;
    if (!isValid())
        return map;
    d->uploadedThisFrame = 0;
    d->uploadsDeferred = false;
    d->counts = DrawCounts();
    d->shadowsThisFrame = false;
    d->prepareShadows(entries, filter, camera, region);
    map.prepared = true;
    map.on = d->shadowsThisFrame;
    map.sunBelow = d->sunBelow;
    if (map.on && !map.sunBelow && d->shadowPass) {
        map.texture = d->shadowPass->texture();
        map.lightViewProjection = d->lightViewProjection;
        map.lightOrigin = d->lightOrigin;
        map.bias = d->shadowBias;
        map.texel = d->shadowTexel;
        d->gl->glActiveTexture(GL_TEXTURE3);
        d->gl->glBindTexture(GL_TEXTURE_2D, 0);
        d->gl->glActiveTexture(GL_TEXTURE0);
    }
    map.deferred = d->uploadsDeferred;
    map.redrawn = d->counts.shadowMaps > 0;
    d->carriedShadowMaps = d->counts.shadowMaps;
    d->carriedUploads = d->counts.meshesUploaded;
    // The casters brought up now are whole for the other renderers too.
    if (d->meshShare)
        d->fenceMade(false);
    return map;
}

void SceneRenderer::useShadowMap(const ShadowMap* map)
{
    d->givenShadowMap = map;
}

} // namespace kvon
