// SceneRenderer's colour programs: compiled per set of features, their frame uniforms and the terrain shading table.

#include <Oriv_Visualization/SceneRendererImpl.h>
#include <Oriv_Visualization/SceneRendererShaders.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/ColourAdjustGlsl.h>
#include <Oriv_Visualization/GlslProgram.h>
#include <Oriv_Visualization/ShadowPass.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace kvon {

// Colour programs are built lazily, one per combination of feature bits, and the bits index the
// colour array directly. A draw asks colourProgramFor for its combination; that compiles the
// program on first use, falls back to a plain one if this fails, and loads the frame's uniforms
// once per drawStamp. The shading table lives apart in one texture, uploaded again only when
// marked stale. Everything here issues GL calls through gl, so the context must be current.
GLuint SceneRenderer::Impl::compile(const char* vertex, const char* fragment)
{
    return buildGlslProgram(gl, vertex, fragment);
}

// Turns the feature bits into 0/1 defines, puts them before the shared GLSL sources, links, then
// looks up the uniform locations once. A uniform whose feature is compiled out gets location -1,
// which glUniform calls ignore, so setFrameUniforms can set them all without asking which features
// are on.
bool SceneRenderer::Impl::compileColour(ColourProgram& target, int features)
{
    // Each value brings its own newline, so that the next #define starts a line of its own.
    const auto on = [features](int feature) { return (features & feature) ? "1\n" : "0\n"; };
    const std::string header = std::string("#version 330 core\n#define FLAT_COLOUR ") + on(sceneRendererFlatColour)
                               + "#define HIGHLIGHT " + on(sceneRendererHighlight) + "#define SURFACE "
                               + on(sceneRendererSurface) + "#define ADJUST " + on(sceneRendererAdjust)
                               + "#define TEXTURE " + on(sceneRendererTexture) + "#define MAX_TEXTURES "
                               + std::to_string(SceneMesh::MaxTextures) + "\n"
                               + "#define HIGHLIGHT_COLOURS " + std::to_string(sceneRendererHighlightColours) + "\n"
                               + "#define SHADOWS " + on(sceneRendererShadow) + "#define CONTOUR_OVERLAY "
                               + on(sceneRendererContourOverlay);
    const bool shadows = (features & sceneRendererShadow) != 0;
    // GLSL needs declarations before use, so the snippets stand between the header, whose #version
    // must come first, and the source with main.
    const std::string vertex =
        header + (shadows ? ShadowPass::VertexGlsl() : "") + ShadowPass::LightGlsl() + sceneRendererColourVertex;
    const std::string fragment = header + (shadows ? ShadowPass::FragmentGlsl() : "") + colourAdjustGlsl()
                               + sceneRendererColourFragment;
    target.program = compile(vertex.c_str(), fragment.c_str());
    if (!target.program) {
        // Remembered so that colourProgramFor does not compile and log the same combination again
        // on later draws.
        target.failed = true;
        return false;
    }
    const auto at = [&](const char* name) { return gl->glGetUniformLocation(target.program, name); };
    target.mvp = at("modelViewProjection");
    target.viewAxis = at("viewAxis");
    target.sunDirection = at("sunDirection");
    target.sunColour = at("sunColour");
    target.upAxis = at("upAxis");
    target.baseElevation = at("baseElevation");
    target.lightScale = at("lightScale");
    target.brightness = at("brightness");
    target.contrast = at("contrast");
    target.colorize = at("colorize");
    target.opacity = at("opacity");
    target.contours = at("contours");
    target.intervals = at("intervals");
    target.lineColor = at("lineColor");
    target.lineWidth = at("lineWidth");
    target.shadowColor = at("shadowColor");
    target.shadowWidth = at("shadowWidth");
    target.highlightSlots = at("highlightSlots");
    // The location of element 0 lets one glUniform4fv call fill the whole array.
    target.highlightColors = at("highlightColors[0]");
    target.shading = at("shading");
    target.shadingTable = at("shadingTable");
    target.shadingRange = at("shadingRange");
    target.shadingFlatSlope = at("shadingFlatSlope");
    target.shadowMatrix = at("shadowMatrix");
    target.shadowBias = at("shadowBias");
    target.shadowTexel = at("shadowTexel");
    target.shadowStrength = at("shadowStrength");
    target.sunBelow = at("sunBelow");
    target.textureLayers = at("textureLayers[0]");
    target.eyeOffset = at("eyeOffset");
    target.overlayLift = at("overlayLift");
    // Sampler units belong to the program and keep their values, so setting them once is enough.
    // They differ because samplers of different types may not share a unit when drawing. Whatever
    // program was current before is no longer bound afterwards.
    gl->glUseProgram(target.program);
    gl->glUniform1i(at("shadowMap"), 3); // texture unit 3
    gl->glUniform1i(target.highlightSlots, 1); // texture unit 1
    gl->glUniform1i(target.shadingTable, 2);   // texture unit 2
    gl->glUniform1i(at("materialTextures"), 4); // texture unit 4
    gl->glUseProgram(0);
    return true;
}

// Sets rebound when this is the program's first use under the current drawStamp: it is then
// current, with opacity, contours and shading back at their defaults, so values set per mesh must
// be set again. Otherwise the program is not made current here.
const SceneRenderer::Impl::ColourProgram& SceneRenderer::Impl::colourProgramFor(int features, bool& rebound)
{
    ColourProgram* p = &colour[features];
    if (!p->program && !p->failed && !compileColour(*p, features))
        KVON_LOG(Log::Error, "renderer: drawing without highlights, contours, shading or colour settings");
    // The fallback keeps only the flat colour bit, because that decides how the vertex colours are
    // read. With flat colour and highlight requested, for example, it is the program with flat
    // colour alone.
    if (!p->program)
        p = &colour[features & sceneRendererFlatColour]; // compiled by initialize
    rebound = p->drawStamp != drawStamp;
    if (rebound) {
        p->drawStamp = drawStamp;
        setFrameUniforms(*p);
    }
    return *p;
}

// Must agree with the values setFrameUniforms sends: a setting that is zero, not finite or an
// unknown colorize mode has no effect there, so it needs no ADJUST program.
bool SceneRenderer::Impl::adjustsColours() const
{
    const bool brightened = std::isfinite(options.brightness) && options.brightness != 0.0f;
    const bool contrasted = std::isfinite(options.contrast) && options.contrast != 0.0f;
    return brightened || contrasted || options.colorizeMode == 1 || options.colorizeMode == 2;
}

// Leaves the program current. Settings that are not finite become neutral values and the rest are
// clamped; an intensity of 3 gives a light scale of 2, a negative one gives 0.
void SceneRenderer::Impl::setFrameUniforms(const ColourProgram& p)
{
    const Vec3d& back = frameViewBack;
    const Vec2d& intervals = frameIntervals;
    gl->glUseProgram(p.program);
    gl->glUniform3f(p.viewAxis, float(back.x), float(back.y), float(back.z));
    const Vec3d& sun = frameSunDirection;
    const Vec3d& sunColour = frameSunColour;
    gl->glUniform3f(p.sunDirection, float(sun.x), float(sun.y), float(sun.z));
    gl->glUniform3f(p.sunColour, float(sunColour.x), float(sunColour.y), float(sunColour.z));
    // The default light intensity keeps the colours as lit so far.
    gl->glUniform1f(p.lightScale, std::isfinite(options.lightIntensity) ? std::max(0.0f, options.lightIntensity) / 1.5f
                                                                         : 1.0f);
    gl->glUniform1f(p.brightness, std::isfinite(options.brightness) ? std::clamp(options.brightness, -1.0f, 1.0f) : 0.0f);
    gl->glUniform1f(p.contrast, std::isfinite(options.contrast) ? std::clamp(options.contrast, -1.0f, 1.0f) : 0.0f);
    gl->glUniform1i(p.colorize, options.colorizeMode == 1 || options.colorizeMode == 2 ? int(options.colorizeMode) : 0);
    gl->glUniform1f(p.opacity, 1.0f);
    // Contours and terrain shading start off, even in a program compiled with SURFACE, until a
    // draw turns them on.
    gl->glUniform1i(p.contours, 0);
    gl->glUniform1i(p.shading, 0);
    gl->glUniform2f(p.shadingRange, float(terrainShading.minValue), float(terrainShading.maxValue));
    gl->glUniform1f(p.shadingFlatSlope, float(terrainShading.minHorizontalSlope));
    gl->glUniform2f(p.intervals, float(intervals.x), float(intervals.y));
    const Vec<4, float> line = contourLines.lineColor.toFloats(), shadow = contourLines.shadowColor.toFloats();
    gl->glUniform4f(p.lineColor, line.x, line.y, line.z, line.w);
    gl->glUniform4f(p.shadowColor, shadow.x, shadow.y, shadow.z, shadow.w);
    const auto pixels = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 64.0f) : 0.0f; };
    gl->glUniform1f(p.lineWidth, pixels(contourLines.lineThickness));
    gl->glUniform1f(p.shadowWidth, pixels(contourLines.shadowThickness));
    float palette[4 * sceneRendererHighlightColours] = {};
    for (size_t i = 0; i < highlightPalette.size(); ++i) {
        const Vec<4, float> c = highlightPalette[i].toFloats();
        // Slot 0 stays transparent because the shader takes index 0 as no highlight. Entry 0
        // therefore fills floats 4 to 7, and the palette may hold at most
        // sceneRendererHighlightColours - 1 entries.
        float* slot = palette + 4 * (i + 1);
        slot[0] = c.x;
        slot[1] = c.y;
        slot[2] = c.z;
        slot[3] = c.w;
    }
    gl->glUniform4fv(p.highlightColors, sceneRendererHighlightColours, palette);
    gl->glUniform1f(p.shadowBias, shadowBias);
    gl->glUniform1f(p.shadowTexel, shadowTexel);
    gl->glUniform1f(p.shadowStrength, sceneRendererShadowStrength);
    gl->glUniform1i(p.sunBelow, sunBelow ? 1 : 0);
}

// Leaves the table bound to unit 2, where compileColour pointed shadingTable.
void SceneRenderer::Impl::bindShadingTable()
{
    if (!shadingTexture) {
        gl->glGenTextures(1, &shadingTexture);
        // A new texture has neither image nor sampling settings, so it must go through the upload
        // below.
        shadingTextureStale = true;
    }
    gl->glActiveTexture(GL_TEXTURE2);
    gl->glBindTexture(GL_TEXTURE_2D, shadingTexture);
    if (shadingTextureStale) {
        // One texel per colour, taken as it is: the buckets keep sharp edges.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The shader's coordinate reaches exactly 1.0 at the top of the range; with repeat
        // wrapping that would pick the first colour instead of the last.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(terrainShading.table.size()), 1, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, terrainShading.table.data());
        // Pixel store settings belong to the context, so GL's default of 4 is put back for other
        // uploads.
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        shadingTextureStale = false;
    }
    // Later texture binds that do not choose a unit then cannot replace the table on unit 2.
    gl->glActiveTexture(GL_TEXTURE0);
}

} // namespace kvon
