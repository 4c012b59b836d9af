// SceneRenderer's colour and id passes: the level of detail of each tile, the tiles in view drawn, and placed models.

#include <Oriv_Visualization/SceneRendererImpl.h>

#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/CloudLayer.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/DetailLevelChoice.h>
#include <Oriv_Visualization/FacingGroups.h>
#include <Oriv_Visualization/WaterPass.h>
#include <Oriv_Visualization/ShadowPass.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace kvon {

GLsizei sceneRendererFlushTriangles()
{
    static const GLsizei triangles = GLsizei(std::clamp(12500 * SceneRenderer::llvmpipeThreads(), 25000, 200000));
    return triangles;
}

void sceneRendererToFloats(const Mat4d& m, float* out)
{
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(m[i]);
}

namespace {

// The pixel sub-rectangle of a view as six planes of the world (relative to
// `origin`) from its clip matrix: tiles outside it are not drawn there.
struct SceneRendererClipVolume {
    double plane[6][4];
    Vec3d origin;

    SceneRendererClipVolume(const Mat4d& clip, const Vec3d& origin) : origin(origin)
    {
        for (int i = 0; i < 3; ++i)
            for (int side = 0; side < 2; ++side) {
                double* p = plane[2 * i + side];
                for (int c = 0; c < 4; ++c)
                    p[c] = clip(3, c) + (side ? -clip(i, c) : clip(i, c));
            }
    }
    bool intersects(const BBox3d& box) const { return beyondEveryPlane(box, true); }
    // Whether the whole box lies inside (a box on the border may not).
    bool contains(const BBox3d& box) const { return beyondEveryPlane(box, false); }

private:
    // Whether the box's corner furthest along each plane's inward normal
    // (`furthest`), or its least far one, lies inside that plane.
    bool beyondEveryPlane(const BBox3d& box, bool furthest) const
    {
        if (box.isEmpty())
            return false;
        const Vec3d lo = box.min - origin, hi = box.max - origin;
        for (const auto& p : plane) {
            const auto pick = [&](double normal, double low, double high) {
                return (normal >= 0.0) == furthest ? high : low;
            };
            const double x = pick(p[0], lo.x, hi.x), y = pick(p[1], lo.y, hi.y), z = pick(p[2], lo.z, hi.z);
            const double value = p[0] * x + p[1] * y + p[2] * z + p[3];
            // Rounding must not drop a box that touches the volume; in doubt
            // a box is not wholly inside.
            const double slack = 1e-9 * (std::abs(p[0] * x) + std::abs(p[1] * y) + std::abs(p[2] * z) + std::abs(p[3]));
            if (furthest ? value < -slack : !(value >= 0.0))
                return false;
        }
        return true;
    }
};

} // namespace

int SceneRenderer::Impl::chooseLevel(const RenderList::Entry& entry, const Vec3d& eye, double pixelsPerUnit,
                                     bool remember)
{
    if (entry.levels.empty())
        return 0;
    const LevelKey key = std::make_tuple(entry.ground, entry.layer, entry.tile);
    // A tile not judged here yet is judged as coming from full detail, the id
    // image's too: selection's renderer draws no colour, and the coarsest
    // level within the pixel leaves out lines and trees the view still shows,
    // so clicks on them would miss. The id image takes the still levels.
    const auto still = stillLevels.find(key);
    const int stillLevel = DetailLevelChoice::Choose(entry.levels, entry.bounds, eye, pixelsPerUnit, levelPixels,
                                                     still != stillLevels.end() ? still->second : 0);
    if (!remember)
        return stillLevel;
    stillLevels[key] = stillLevel;
    int level = stillLevel;
    if (cameraMoving) {
        const auto moving = movingLevels.find(key);
        level = DetailLevelChoice::Choose(entry.levels, entry.bounds, eye, pixelsPerUnit, levelPixels * movingBias,
                                          moving != movingLevels.end() ? moving->second : stillLevel);
        level = std::max(level, stillLevel);
        movingLevels[key] = level;
    }
    // A level not uploaded yet waits while the frame's upload budget is
    // spent: the tile keeps its drawn level meanwhile instead of a gap.
    const auto drawn = drawnLevels.find(key);
    if (drawn != drawnLevels.end() && level != drawn->second && uploadBudget > 0 &&
        uploadedThisFrame >= uploadBudget) {
        bool uploaded = true;
        if (level == 0) {
            for (const auto& tree : entry.meshes)
                uploaded = uploaded && isUploaded(tree->sharedMesh());
        } else {
            for (const auto& mesh : entry.levels[size_t(level) - 1].meshes)
                uploaded = uploaded && isUploaded(mesh);
        }
        if (!uploaded) {
            uploadsDeferred = true;
            return std::min(drawn->second, int(entry.levels.size()));
        }
    }
    drawnLevels[key] = level;
    return level;
}

void SceneRenderer::Impl::draw(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                               const BrivoCamera& camera, const Region& region, bool idPass,
                               std::vector<ObjectInfo>* objects, bool onTop, bool keepDepth)
{
    counts = SceneRenderer::DrawCounts();
    shadowsThisFrame = false;
    if (!idPass && !onTop) {
        counts.shadowMaps = std::exchange(carriedShadowMaps, 0);
        counts.meshesUploaded = std::exchange(carriedUploads, 0);
        if (givenShadowMap)
            applyShadowMap(*givenShadowMap);
        else
            prepareShadows(entries, filter, camera, region);
    }
    if (region.shifted)
        gl->glViewport(-region.x0, region.y0 + region.subHeight - region.height, std::max(1, region.width),
                       std::max(1, region.height));
    else
        gl->glViewport(0, 0, std::max(1, region.subWidth), std::max(1, region.subHeight));
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DITHER);
    gl->glDisable(GL_CULL_FACE);
    gl->glEnable(GL_DEPTH_TEST);
    // Equal depths: the later drawn wins, as in a pick.
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDepthMask(GL_TRUE);
    if (onTop) {
        if (!keepDepth)
            gl->glClear(GL_DEPTH_BUFFER_BIT);
    } else if (idPass) {
        const GLuint none[4] = {0, 0, 0, 0};
        gl->glClearBufferuiv(GL_COLOR, 0, none);
        gl->glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        gl->glClearColor(0.62f, 0.74f, 0.86f, 1.0f);
        gl->glStencilMask(0xFF);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (!backgroundImage.isNull() && region.width > 0 && region.height > 0)
            drawBackground(region);
    }
    if (!camera.hasView() || region.width <= 0 || region.height <= 0)
        return;

    // The part's own projection bounds what it culls; it draws through
    // the whole view's where its viewport is shifted.
    const Mat4d partProjection = camera.projectionMatrix(region.width, region.height, region.x0, region.y0,
                                                         region.subWidth, region.subHeight);
    const Mat4d projection = region.shifted ? camera.projectionMatrix(region.width, region.height) : partProjection;
    gl->glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    // Over the sky, under the scene.
    const bool colourImage = !idPass && !onTop;
    // Still effects stand where they stand at time 0.
    const double shownTime = options.animation ? effectsTime : 0.0;
    if (colourImage && CloudLayer::shows(options)) {
        clouds.draw(gl, options, (projection * camera.viewMatrix(camera.viewPoint().eye)).inverted(),
                    camera.viewPoint().eye, geocentric, shownTime, emptyVao);
    }
    const bool waterPass = colourImage && water.program() && WaterPass::draws(options);
    bool waterFrame = false; // its frame uniforms are set
    // The contour intervals follow the camera's distance from what it looks at.
    const Vec2d intervals =
        contourLines.intervalsAt((camera.viewPoint().target - camera.viewPoint().eye).length());
    const bool contours = !idPass && contourLines.displayContours;
    // As an overlay the lines go over what is draped on the ground, in a
    // pass of their own over the ground's triangles drawn in this one.
    const bool contoursOver = contours && contourLines.displayAsOverlay && !onTop;
    std::vector<ContourOverlayMesh> contourGround;
    // The ground of a geocentric scene has no local north: not shaded there.
    const int shading = !idPass && !onTop && !geocentric && terrainShading.shades() ? terrainShading.analysis + 1 : 0;
    if (shading != 0)
        bindShadingTable();
    const float surfaceOpacity =
        std::isfinite(options.surfaceOpacity) ? std::clamp(options.surfaceOpacity, 0.0f, 1.0f) : 1.0f;
    // See-through ground goes last, blended over what lies beneath it.
    const bool groundLast = !idPass && surfaceOpacity < 1.0f;
    const int adjust = !idPass && adjustsColours() ? sceneRendererAdjust : 0;
    if (!idPass) {
        ++drawStamp;
        frameViewBack = -camera.forward(); // meshes are only moved, never turned
        ShadowPass::FrameLight(options, camera.viewPoint().target, geocentric, frameViewBack, frameSunDirection,
                               frameSunColour);
        frameIntervals = intervals;
        if (options.wireframe && !onTop) // gizmos stay solid
            gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    GLuint program = 0;
    materialTexturesBound = false;
    BrivoCamera viewCamera = camera; // the frustum of the whole view
    viewCamera.setViewportSize(region.width, region.height);
    const Frustum frustum = viewCamera.frustum();
    // Pixels one world unit covers at unit distance, across the whole view.
    const Mat4d wholeProjection = camera.projectionMatrix(region.width, region.height);
    const double pixelsPerUnit = std::max(std::abs(wholeProjection(0, 0)) * 0.5 * region.width,
                                          std::abs(wholeProjection(1, 1)) * 0.5 * region.height);
    const auto inView = [&](const BBox3d& box) { return !frustumCulling || frustum.intersects(box); };
    // A part of the view (a screenshot tile, a selection rectangle) skips
    // what lies outside its own, narrower volume too; the id numbering
    // stays that of the whole view, the same in every part.
    const bool part = frustumCulling && (region.x0 != 0 || region.y0 != 0 || region.subWidth != region.width
                      || region.subHeight != region.height);
    const SceneRendererClipVolume volume(partProjection * camera.viewMatrix(camera.viewPoint().eye),
                                         camera.viewPoint().eye);
    uint32_t objectBase = 0;
    bool culling = false;
    bool blending = false; // a translucent mesh's blending is on
    bool groundBlendPass = false; // the see-through ground's own blended pass
    int lifted = 0; // depth offset: 0 none, 1 an underlay's, 2 lifted, 3 over the slopes
    int stencilling = 0; // 0 off, 1 marking the slopes drawn, 2 only there
    GLsizei unflushed = 0; // triangles handed over since the last flush
    const GLsizei flushTriangles = sceneRendererFlushTriangles();
    std::vector<std::pair<GLsizei, GLsizei>> runs; // first index, count
    std::vector<const void*> drawFirsts; // byte offsets of runs in the index buffer
    std::vector<GLsizei> drawLengths;
    // What an entry's meshes are drawn with.
    struct EntryDraw {
        const RenderList::Entry* entry = nullptr;
        bool inPart = true;
        bool contours = false;
        int shading = 0;
        float opacity = 1.0f;
        bool uniforms = false; // set in this entry's programs yet
    };
    // Underlay areas go in rank order right after the ground, without
    // writing depth: over one another by order alone (their triangles
    // differ, so the depths of two ranks differ by rounding, and no depth
    // offset between them holds at every distance: close by, a lower rank
    // showed in stripes through a higher one), and under what lies on them,
    // which follows and meets the ground's depth there rather than theirs.
    // With a see-through ground drawn last they go last, over it.
    // Roads' side slopes follow them (with a see-through ground, in their
    // entries' turn), and then the underlays' pieces lying on them, over
    // them where they were drawn (stencil) by a larger offset (their
    // triangles differ too): the slopes keep the offset over the ground
    // they meet beside them, yet show the area lying over them.
    // With a see-through ground the slopes take its place beside the road:
    // drawn after it, as see-through as it is, over what lies beneath.
    bool drawingUnderlays = false;
    bool drawingSlopesLast = false;
    const auto drawMesh = [&](EntryDraw& at, const std::shared_ptr<const SceneMesh>& mesh, const BBox3d& meshBounds) {
        if ((mesh->underlay || (mesh->earthwork && !groundLast)) != drawingUnderlays)
            return;
        if (groundLast && mesh->earthwork != drawingSlopesLast)
            return;
        if (idPass && mesh->onEarthwork)
            return; // the slopes under them keep their roads' ids, as a pick finds them
        const RenderList::Entry* entry = at.entry;
        if (!inView(meshBounds)) {
            ++counts.meshesCulled;
            return;
        }
        if (!at.inPart || (part && !volume.intersects(meshBounds))) {
            ++counts.meshesCulled; // outside this part of the view
            if (objects)
                objects->insert(objects->end(), mesh->objects.begin(), mesh->objects.end());
            objectBase += static_cast<uint32_t>(mesh->objects.size());
            return;
        }
        // Past the frame's upload budget a new mesh waits for a later
        // frame: a frame that meets a whole model's new tiles stays short.
        const bool fresh = !idPass && uploadBudget > 0 && !isUploaded(mesh);
        if (fresh && uploadedThisFrame >= uploadBudget) {
            uploadsDeferred = true;
            return;
        }
        bool made = false;
        GpuMesh& gpu = upload(mesh, made);
        if (made)
            ++counts.meshesUploaded;
        if (fresh && made)
            uploadedThisFrame += mesh->triangleCount();
        const bool lit = !idPass && prepareHighlight(gpu, *mesh);
        // A highlighted water feature shows its highlight as any other.
        const bool waterShaded = waterPass && mesh->water && !lit;
        const bool textures = !idPass && !waterShaded && !gpu.textureLayers.empty() && gpu.buffers->textureVbo
                              && bindMaterialTextures();
        const int features = (gpu.buffers->flatColour ? sceneRendererFlatColour : 0)
                             | (lit ? sceneRendererHighlight : 0)
                             | (at.contours || at.shading != 0 ? sceneRendererSurface : 0) | adjust
                             | (shadowsThisFrame ? sceneRendererShadow : 0) | (textures ? sceneRendererTexture : 0);
        bool rebound = false;
        const ColourProgram& colourProgram =
            idPass || waterShaded ? colour[0] : colourProgramFor(features, rebound);
        const GLuint meshProgram = idPass                ? idProgram
                                   : waterShaded ? water.programFor(gl, shadowsThisFrame)
                                                 : colourProgram.program;
        if (waterShaded && !waterFrame) {
            waterFrame = true;
            const WaterPass::Shadows waterShadows{shadowBias, shadowTexel, sceneRendererShadowStrength, sunBelow};
            water.beginFrame(gl, options, shownTime, camera.projectionMatrix(region.width, region.height)
                                                             * camera.viewMatrix(camera.viewPoint().eye),
                             backgroundImage.isNull() ? 0 : background.texture, Vec3d(0.62, 0.74, 0.86), geocentric,
                             shadowsThisFrame ? &waterShadows : nullptr);
            rebound = true;
        }
        if (meshProgram != program || rebound) {
            program = meshProgram;
            gl->glUseProgram(program);
            at.uniforms = false;
        }
        if (!idPass && !waterShaded && !at.uniforms) {
            gl->glUniform1f(colourProgram.opacity, at.opacity);
            gl->glUniform1i(colourProgram.contours, at.contours ? 1 : 0);
            gl->glUniform1i(colourProgram.shading, at.shading);
            at.uniforms = true;
        }
        if (lit) {
            gl->glActiveTexture(GL_TEXTURE1);
            gl->glBindTexture(GL_TEXTURE_BUFFER, gpu.highlightTexture);
            gl->glActiveTexture(GL_TEXTURE0);
        }
        if (textures)
            gl->glUniform1iv(colourProgram.textureLayers, GLsizei(gpu.textureLayers.size()), gpu.textureLayers.data());
        if (at.contours || at.shading != 0) {
            const ContourLinesConfig::Vertical vertical =
                ContourLinesConfig::verticalAt(mesh->origin, geocentric);
            gl->glUniform3f(colourProgram.upAxis, float(vertical.up.x), float(vertical.up.y),
                            float(vertical.up.z));
            gl->glUniform1f(colourProgram.baseElevation, float(vertical.elevation));
        }
        const GLint mvpLoc = idPass ? idMvpLoc : colourProgram.mvp;
        // The product in double precision: the origin's offset from the
        // eye may be large.
        float mvp[16];
        sceneRendererToFloats(projection * camera.viewMatrix(mesh->origin), mvp);
        if (waterShaded) {
            float shadowMatrix[16];
            if (shadowsThisFrame)
                sceneRendererToFloats(ShadowPass::ShadowMatrix(lightViewProjection, lightOrigin, mesh->origin),
                                      shadowMatrix);
            water.prepareMesh(gl, mvp, mesh->origin, camera.viewPoint().eye, shadowsThisFrame ? shadowMatrix : nullptr);
        } else {
            gl->glUniformMatrix4fv(mvpLoc, 1, GL_FALSE, mvp);
            if (shadowsThisFrame) {
                sceneRendererToFloats(ShadowPass::ShadowMatrix(lightViewProjection, lightOrigin, mesh->origin), mvp);
                gl->glUniformMatrix4fv(colourProgram.shadowMatrix, 1, GL_FALSE, mvp);
            }
        }
        if (idPass)
            gl->glUniform1ui(objectBaseLoc, objectBase);
        // What lies on the ground (draped roads and areas, at the
        // ground's own height) wins over it: a depth offset that
        // grows with the slope of the depth and with the depth
        // buffer's step there, so it holds at every distance and
        // grazing angle. Closed bodies take the same offset, so a
        // part set into a road (a grate in its gutter) meets the
        // road at their true depths, as the picking sees them.
        // Underlay areas take half of it: over the ground, under the
        // roads and areas lying on them (among themselves, the order
        // they are drawn in decides).
        // Their pieces on the slopes take half as much again over them.
        const int lift = entry->ground ? 0 : mesh->onEarthwork ? 3 : mesh->underlay ? 1 : 2;
        if (lift != lifted) {
            lifted = lift;
            if (lifted != 0) {
                gl->glEnable(GL_POLYGON_OFFSET_FILL);
                gl->glEnable(GL_POLYGON_OFFSET_LINE);
                if (lifted == 1)
                    gl->glPolygonOffset(-0.5f, -1.0f);
                else if (lifted == 2)
                    gl->glPolygonOffset(-1.0f, -2.0f);
                else
                    gl->glPolygonOffset(-1.5f, -3.0f);
            } else {
                gl->glDisable(GL_POLYGON_OFFSET_FILL);
                gl->glDisable(GL_POLYGON_OFFSET_LINE);
            }
        }
        const int stencil = idPass ? 0 : mesh->earthwork ? 1 : mesh->onEarthwork ? 2 : 0;
        if (stencil != stencilling) {
            stencilling = stencil;
            if (stencilling == 0) {
                gl->glDisable(GL_STENCIL_TEST);
            } else {
                gl->glEnable(GL_STENCIL_TEST);
                gl->glStencilMask(0xFF);
                if (stencilling == 1) {
                    gl->glStencilFunc(GL_ALWAYS, 1, 0xFF);
                    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
                } else {
                    gl->glStencilFunc(GL_EQUAL, 1, 0xFF);
                    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                }
            }
        }
        if (mesh->closed != culling) {
            culling = mesh->closed;
            if (culling)
                gl->glEnable(GL_CULL_FACE);
            else
                gl->glDisable(GL_CULL_FACE);
        }
        // The ground's own blended pass keeps its blending; ids never blend.
        if (!idPass && !groundBlendPass && mesh->translucent != blending) {
            blending = mesh->translucent;
            if (blending) {
                gl->glEnable(GL_BLEND);
                // Only the colour: the view's picture stays opaque.
                gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            } else {
                gl->glDisable(GL_BLEND);
            }
        }
        gl->glBindVertexArray(gpu.vao);
        // The runs of indices handed over: the whole mesh, or the
        // groups that may face the eye, and of a group reaching out
        // of the view (or of this part of it) its parts within.
        runs.clear();
        const auto handOver = [&](uint32_t first, uint32_t count) {
            const GLsizei at = GLsizei(3 * first), length = GLsizei(3 * count);
            if (!runs.empty() && runs.back().first + runs.back().second == at)
                runs.back().second += length;
            else
                runs.emplace_back(at, length);
        };
        const auto world = [&](const BBox3d& box) {
            return BBox3d(box.min + mesh->origin, box.max + mesh->origin);
        };
        const auto whollyIn = [&](const BBox3d& box) {
            return (!frustumCulling || frustum.contains(box)) && (!part || volume.contains(box));
        };
        const auto partlyIn = [&](const BBox3d& box) {
            return (!frustumCulling || frustum.intersects(box)) && (!part || volume.intersects(box));
        };
        const bool meshWhollyIn = whollyIn(meshBounds);
        if (gpu.buffers->facing.empty() || (!facingCulling && meshWhollyIn)) {
            runs.emplace_back(0, gpu.buffers->indexCount);
        } else {
            const Vec3d eye = camera.viewPoint().eye - mesh->origin;
            for (const FacingGroup& group : gpu.buffers->facing) {
                if (facingCulling && FacingGroups::FacesAway(group, eye)) {
                    counts.trianglesFacingAway += group.count;
                    continue;
                }
                if (meshWhollyIn || group.parts.size() < 2 || whollyIn(world(group.box))) {
                    handOver(group.first, group.count);
                    continue;
                }
                for (const FacingGroupPart& p : group.parts)
                    if (partlyIn(world(p.box)))
                        handOver(p.first, p.count);
            }
        }
        // In as few calls as the flushes allow; a large mesh goes in
        // pieces, in its own order, so flushes fall inside it too.
        drawFirsts.clear();
        drawLengths.clear();
        const auto issue = [&] {
            if (drawLengths.empty())
                return;
            gl->glMultiDrawElements(GL_TRIANGLES, drawLengths.data(), GL_UNSIGNED_INT, drawFirsts.data(),
                                    GLsizei(drawLengths.size()));
            ++counts.drawCalls;
            drawFirsts.clear();
            drawLengths.clear();
        };
        for (const auto& [start, length] : runs)
            for (GLsizei first = start, end = start + length; first < end;) {
                const GLsizei count = std::min(end - first, 3 * (flushTriangles - unflushed));
                drawFirsts.push_back(reinterpret_cast<const void*>(size_t(first) * sizeof(uint32_t)));
                drawLengths.push_back(count);
                first += count;
                unflushed += count / 3;
                counts.triangles += size_t(count / 3);
                if (unflushed >= flushTriangles) {
                    issue();
                    gl->glFlush();
                    unflushed = 0;
                }
            }
        issue();
        ++counts.meshes;
        if (contoursOver && entry->ground)
            contourGround.push_back({mesh, runs});
        if (meshShare && fenceWanted->load(std::memory_order_relaxed))
            fenceMade(true);
        if (objects)
            objects->insert(objects->end(), mesh->objects.begin(), mesh->objects.end());
        objectBase += static_cast<uint32_t>(mesh->objects.size());
    };
    const auto entryDraw = [&](const RenderList::Entry& entry) {
        EntryDraw at;
        at.entry = &entry;
        at.inPart = !part || volume.intersects(entry.bounds);
        at.contours = contours && !contoursOver && entry.ground;
        at.shading = entry.ground ? shading : 0;
        at.opacity = entry.ground ? surfaceOpacity : 1.0f;
        return at;
    };
    // An underlay is the same mesh at every level of detail.
    struct Underlay {
        EntryDraw at;
        const MeshBVH* tree;
    };
    std::vector<Underlay> underlays, slopes, onSlopes;
    bool underlaysDrawn = false;
    const auto drawUnderlays = [&] {
        underlaysDrawn = true;
        underlays.clear();
        slopes.clear();
        onSlopes.clear();
        for (const auto& entry : entries)
            if (!entry->ground && (!filter || filter(entry->layer, entry->ground)) && inView(entry->bounds))
                for (const auto& tree : entry->meshes) {
                    const SceneMesh& mesh = tree->mesh();
                    if (mesh.underlay)
                        (mesh.onEarthwork ? onSlopes : underlays).push_back({entryDraw(*entry), tree.get()});
                    else if (mesh.earthwork && !groundLast)
                        slopes.push_back({entryDraw(*entry), tree.get()});
                }
        if (underlays.empty() && slopes.empty() && onSlopes.empty())
            return;
        const auto byRank = [](const Underlay& a, const Underlay& b) {
            return a.tree->mesh().underlayRank < b.tree->mesh().underlayRank;
        };
        std::stable_sort(underlays.begin(), underlays.end(), byRank);
        std::stable_sort(onSlopes.begin(), onSlopes.end(), byRank);
        gl->glDisable(GL_BLEND); // solid over a see-through ground
        blending = false;
        groundBlendPass = false;
        drawingUnderlays = true;
        gl->glDepthMask(GL_FALSE);
        for (Underlay& u : underlays)
            drawMesh(u.at, u.tree->sharedMesh(), u.tree->bounds());
        // The slopes are the ground's surface there: where a pick leaves the
        // ground out, they name their road only where nothing else is
        // drawn, as a pipe under them is found through them.
        for (Underlay& u : slopes) {
            gl->glDepthMask(idPass && filter && !filter(u.at.entry->layer, true) ? GL_FALSE : GL_TRUE);
            drawMesh(u.at, u.tree->sharedMesh(), u.tree->bounds());
        }
        gl->glDepthMask(GL_FALSE);
        for (Underlay& u : onSlopes)
            drawMesh(u.at, u.tree->sharedMesh(), u.tree->bounds());
        drawingUnderlays = false;
        gl->glDepthMask(GL_TRUE);
    };
    for (int pass = 0; pass < (groundLast ? 2 : 1); ++pass) {
        if (groundLast && pass == 1) {
            gl->glEnable(GL_BLEND);
            gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            blending = true;
            groundBlendPass = true;
        }
        for (const auto& entry : entries) {
            if (groundLast && entry->ground != (pass == 1))
                continue;
            // The ground entries come first.
            if (!groundLast && !entry->ground && !underlaysDrawn)
                drawUnderlays();
            if (filter && !filter(entry->layer, entry->ground))
                continue;
            if (!inView(entry->bounds)) {
                ++counts.tilesCulled;
                counts.meshesCulled += entry->meshes.size();
                continue;
            }
            ++counts.tiles;
            EntryDraw at = entryDraw(*entry);
            const int level = levelOfDetail && !fullDetailLayers.count(entry->layer)
                                  ? chooseLevel(*entry, viewCamera.viewPoint().eye, pixelsPerUnit, !idPass)
                                  : 0;
            if (level > 0)
                ++counts.coarseTiles;
            if (level == 0) {
                for (const auto& tree : entry->meshes)
                    drawMesh(at, tree->sharedMesh(), tree->bounds());
            } else {
                const MeshDetailLevel& coarse = entry->levels[size_t(level) - 1];
                for (size_t m = 0; m < coarse.meshes.size(); ++m)
                    drawMesh(at, coarse.meshes[m], coarse.bounds[m]);
            }
            if (!entry->instances.empty()) {
                drawInstances(*entry, camera, projection, frustumCulling ? &frustum : nullptr, idPass, objectBase,
                              objects);
                // The drawer leaves these off and its own program bound.
                program = 0;
                culling = blending = false;
                lifted = stencilling = 0;
            }
        }
    }
    if (groundLast) {
        drawingSlopesLast = true;
        for (const auto& entry : entries) {
            if (entry->ground || (filter && !filter(entry->layer, entry->ground)) || !inView(entry->bounds))
                continue;
            EntryDraw at = entryDraw(*entry);
            at.opacity = surfaceOpacity;
            for (const auto& tree : entry->meshes)
                if (tree->mesh().earthwork)
                    drawMesh(at, tree->sharedMesh(), tree->bounds());
        }
        drawingSlopesLast = false;
    }
    if (!underlaysDrawn)
        drawUnderlays();
    if (!idPass && !onTop && !geocentric && !terrainOverlays.empty())
        drawTerrainOverlays(entries, filter, camera, projection, frustum);
    if (!contourGround.empty())
        drawContourOverlay(contourGround, camera, projection, adjust);
    gl->glBindVertexArray(0);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glBindTexture(GL_TEXTURE_BUFFER, 0);
    if (shadowsThisFrame) {
        gl->glActiveTexture(GL_TEXTURE3);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (materialTexturesBound) {
        gl->glActiveTexture(GL_TEXTURE4);
        gl->glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    }
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glDisable(GL_POLYGON_OFFSET_LINE);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glUseProgram(0);
    // What this draw made is whole for the others when it ends.
    if (meshShare)
        fenceMade(false);
}

void SceneRenderer::Impl::drawInstances(const RenderList::Entry& entry, const BrivoCamera& camera,
                                        const Mat4d& projection, const Frustum* frustum, bool idPass,
                                        uint32_t& objectBase, std::vector<ObjectInfo>* objects)
{
    SceneInstanceDrawer& drawer = instanceDrawerMade();
    SceneInstanceDrawer::Frame frame;
    frame.camera = &camera;
    frame.projection = projection;
    frame.frustum = frustum;
    frame.idPass = idPass;
    frame.viewBack = -camera.forward();
    ShadowPass::FrameLight(options, camera.viewPoint().target, geocentric, frame.viewBack, frame.sunDirection,
                           frame.sunColour);
    frame.lightScale = std::isfinite(options.lightIntensity) ? std::max(0.0f, options.lightIntensity) / 1.5f : 1.0f;
    frame.brightness = std::isfinite(options.brightness) ? std::clamp(options.brightness, -1.0f, 1.0f) : 0.0f;
    frame.contrast = std::isfinite(options.contrast) ? std::clamp(options.contrast, -1.0f, 1.0f) : 0.0f;
    frame.colorize = options.colorizeMode == 1 || options.colorizeMode == 2 ? int(options.colorizeMode) : 0;
    frame.flushTriangles = int(sceneRendererFlushTriangles());
    if (!idPass)
        frame.bindTextures = [this] { return bindMaterialTextures(); };
    if (!idPass && highlights && !highlights->empty())
        frame.highlight = [this](const ObjectInfo& object, Color& colour) {
            auto it = highlights->find(object);
            if (it == highlights->end() && object.featurePartID() != -1)
                it = highlights->find(object.getParentFeature());
            if (it == highlights->end())
                return false;
            colour = it->second;
            return true;
        };
    SceneInstanceDrawer::Shadows shadows;
    if (!idPass && shadowsThisFrame) {
        shadows.lightViewProjection = lightViewProjection;
        shadows.lightOrigin = lightOrigin;
        shadows.bias = shadowBias;
        shadows.texel = shadowTexel;
        shadows.strength = sceneRendererShadowStrength;
        shadows.sunBelow = sunBelow;
        frame.shadows = &shadows;
    }
    SceneInstanceDrawer::Counts drawn;
    for (const auto& placed : entry.instances)
        drawer.draw(*placed, frame, objectBase, objects, drawn);
    counts.instances += drawn.instances;
    counts.instancesCulled += drawn.culled;
    counts.triangles += drawn.triangles;
    counts.drawCalls += drawn.drawCalls;
}

SceneInstanceDrawer& SceneRenderer::Impl::instanceDrawerMade()
{
    if (!instanceDrawer)
        instanceDrawer = std::make_unique<SceneInstanceDrawer>(
            gl, [this](const char* vertex, const char* fragment) { return compile(vertex, fragment); },
            &materialTextures);
    return *instanceDrawer;
}

} // namespace kvon
