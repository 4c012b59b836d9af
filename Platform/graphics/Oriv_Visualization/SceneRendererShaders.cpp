// The GLSL sources of SceneRenderer's programs: colour, ids, overlay, drape and background.

#include <Oriv_Visualization/SceneRendererShaders.h>

namespace kvon {

// Flat attributes (the triangle's normal and feature) come from its last
// vertex, which the upload makes the triangle's own; so the fragment shader
// neither derives normals nor interpolates more than the colour. Meshes
// whose triangles each have one colour take it from the last vertex too,
// already lit (FLAT_COLOUR). llvmpipe shades vertices on the drawing thread
// and runs every branch of a fragment shader, so each feature a mesh does
// not use this frame is compiled out: highlights (HIGHLIGHT), contours and
// terrain shading with the elevation and normal they need (SURFACE), and
// colourising, brightness and contrast (ADJUST). CONTOUR_OVERLAY (with
// SURFACE) draws the contour lines alone, over what lies on the ground.
const char* const sceneRendererColourVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec4 normal;
layout(location = 3) in uint objectIndex;
uniform mat4 modelViewProjection;
uniform float lightScale;
#if FLAT_COLOUR
flat out vec4 vertexColor;
#else
out vec4 vertexColor;
#endif
#if !FLAT_COLOUR || HIGHLIGHT || SURFACE
flat out vec3 shade;
#endif
#if HIGHLIGHT
// Per object of the mesh: 0, or the index of its highlight colour.
uniform usamplerBuffer highlightSlots;
uniform vec4 highlightColors[HIGHLIGHT_COLOURS];
flat out vec4 highlight;
#endif
#if SURFACE
uniform vec3 upAxis;
uniform float baseElevation;
flat out vec3 faceNormal;
out float elevation;
#endif
#if CONTOUR_OVERLAY
uniform vec3 eyeOffset;   // the eye from the mesh's origin
uniform float overlayLift; // metres
#endif
#if TEXTURE
// The triangle's texture (0: none, else 1 + the mesh's texture) and its
// layer in the material textures (-1: drawn in its colour).
layout(location = 4) in vec2 texCoord;
layout(location = 5) in uint textureSlot;
uniform int textureLayers[MAX_TEXTURES];
out vec2 surfaceUv;
flat out float textureLayer;
#endif
void main()
{
    float len = length(normal.xyz);
    vec3 lit = litBy(len > 0.0 ? normal.xyz / len : vec3(0.0));
#if !FLAT_COLOUR || HIGHLIGHT || SURFACE
    shade = lit;
#endif
#if FLAT_COLOUR
    vertexColor = vec4(color.rgb * lit * lightScale, color.a);
#else
    vertexColor = color;
#endif
#if HIGHLIGHT
    highlight = vec4(0.0);
    uint slot = texelFetch(highlightSlots, int(objectIndex)).r;
    if (slot > 0u && slot < uint(HIGHLIGHT_COLOURS))
        highlight = highlightColors[slot];
#endif
#if SURFACE
    faceNormal = len > 0.0 ? normal.xyz / len : vec3(0.0);
    elevation = baseElevation + dot(position, upAxis);
#endif
#if SHADOWS
    shadowCoord = shadowMatrix * vec4(position, 1.0);
#endif
#if TEXTURE
    surfaceUv = texCoord;
    textureLayer = textureSlot > 0u && textureSlot <= uint(MAX_TEXTURES)
        ? float(textureLayers[int(textureSlot) - 1]) : -1.0;
#endif
    gl_Position = modelViewProjection * vec4(position, 1.0);
#if CONTOUR_OVERLAY
    // On the same pixels, at the depth of a point a little nearer the eye:
    // what lies on the ground within the lift (areas, roads, overlays) does
    // not hide the lines, what stands on it does. Never past half the way
    // to the eye, so the near plane does not clip the ground close by.
    vec3 toEye = eyeOffset - position;
    float away = length(toEye);
    if (away > 0.0) {
        vec4 nearer = modelViewProjection * vec4(position + toEye * (min(overlayLift, 0.5 * away) / away), 1.0);
        gl_Position.z = nearer.z / nearer.w * gl_Position.w;
    }
#endif
}
)";

// The view settings act on the lit colour: contour lines over the ground
// (in pixels of the screen, so they keep their width at any distance, and
// fade out where they would crowd together), then colourising, brightness
// and contrast.
const char* const sceneRendererColourFragment = R"(
#if FLAT_COLOUR
flat in vec4 vertexColor;
#else
in vec4 vertexColor;
#endif
#if !FLAT_COLOUR || HIGHLIGHT || SURFACE
flat in vec3 shade;
#endif
uniform float lightScale;
uniform float opacity;
out vec4 fragColor;
#if HIGHLIGHT
flat in vec4 highlight;
#endif
#if TEXTURE
in vec2 surfaceUv;
flat in float textureLayer;
uniform sampler2DArray materialTextures;
#endif
#if ADJUST
#endif
#if SURFACE
flat in vec3 faceNormal;
in float elevation;
uniform vec3 upAxis;
uniform bool contours;
uniform vec2 intervals;
uniform vec4 lineColor;
uniform float lineWidth;
uniform vec4 shadowColor;
uniform float shadowWidth;
// Terrain shading: 0 off, else 1 + the analysis (elevation, aspect, slope).
uniform int shading;
uniform sampler2D shadingTable;
uniform vec2 shadingRange;
uniform float shadingFlatSlope;

// The lit colour under the shading table's colour for this fragment's value.
vec3 terrainShaded(vec3 rgb)
{
    if (dot(faceNormal, faceNormal) == 0.0)
        return rgb;
    vec3 n = dot(faceNormal, upAxis) < 0.0 ? -faceNormal : faceNormal;
    float slope = degrees(acos(clamp(dot(n, upAxis), 0.0, 1.0)));
    float value = elevation;
    if (shading == 3) {
        value = slope;
    } else if (shading == 2) {
        if (slope < shadingFlatSlope)
            return rgb;
        // North is the local y axis, east the x axis.
        vec3 north = normalize(vec3(0.0, 1.0, 0.0) - upAxis * upAxis.y);
        vec3 east = cross(north, upAxis);
        value = degrees(atan(dot(n, east), dot(n, north)));
        if (value < 0.0)
            value += 360.0;
    }
    float span = shadingRange.y - shadingRange.x;
    float t = span > 0.0 ? clamp((value - shadingRange.x) / span, 0.0, 1.0) : 0.0;
    vec4 c = texture(shadingTable, vec2(t, 0.5));
    return mix(rgb, c.rgb * shade * lightScale, c.a);
}

// How much of the pixel the band of half-width `halfWidth` pixels around
// the contours of `interval` covers; 0 where they would lie closer than a
// few line widths.
float contourCover(float interval, float halfWidth, float perPixel)
{
    float spacing = interval / perPixel;
    float fade = clamp((spacing - 4.0 * max(halfWidth, 0.5)) / 4.0, 0.0, 1.0);
    float pixels = abs(fract(elevation / interval + 0.5) - 0.5) * spacing;
    return fade * clamp(halfWidth + 0.5 - pixels, 0.0, 1.0);
}

// The shares of the pixel that the contours' shadow (x) and line (y) cover,
// each times its colour's alpha. Level ground has no contour crossing it,
// even at a contour's own elevation; below a few units of the last place
// of the elevation the slope is rounding, not ground.
vec2 contourShares()
{
    float perPixel = fwidth(elevation);
    if (!contours || !(perPixel > 2e-6 * max(1.0, abs(elevation))))
        return vec2(0.0);
    float minorHalf = 0.5 * lineWidth;
    float majorHalf = lineWidth;
    float shadow = 0.0;
    if (shadowWidth > 0.0)
        shadow = max(contourCover(intervals.x, minorHalf + shadowWidth, perPixel),
                     contourCover(intervals.y, majorHalf + shadowWidth, perPixel)) * shadowColor.a;
    float line = max(contourCover(intervals.x, minorHalf, perPixel),
                     contourCover(intervals.y, majorHalf, perPixel)) * lineColor.a;
    return vec2(shadow, line);
}
#endif

#if CONTOUR_OVERLAY
// The contour lines alone, over the picture drawn so far: premultiplied,
// so that the blending keeps the picture's own alpha.
vec4 contourOverlay()
{
    vec2 share = contourShares();
    float covered = 1.0 - (1.0 - share.x) * (1.0 - share.y);
    if (covered <= 0.0)
        discard;
    vec3 shadowRgb = shadowColor.rgb, lineRgb = lineColor.rgb;
#if ADJUST
    shadowRgb = adjusted(colorized(shadowRgb));
    lineRgb = adjusted(colorized(lineRgb));
#endif
    return vec4(clamp(shadowRgb, 0.0, 1.0) * share.x * (1.0 - share.y) + clamp(lineRgb, 0.0, 1.0) * share.y,
                covered);
}
#endif

void main()
{
#if CONTOUR_OVERLAY
    fragColor = contourOverlay();
#else
#if FLAT_COLOUR
    vec3 rgb = vertexColor.rgb;
#else
    vec3 rgb = vertexColor.rgb * shade * lightScale;
#endif
#if TEXTURE
    // The texture takes the place of the material's colour, lit alike.
    if (textureLayer >= 0.0)
        rgb = texture(materialTextures, vec3(surfaceUv, textureLayer)).rgb * shade * lightScale;
#endif
#if SURFACE
    if (shading != 0)
        rgb = terrainShaded(rgb);
    vec2 share = contourShares();
    rgb = mix(rgb, shadowColor.rgb, share.x);
    rgb = mix(rgb, lineColor.rgb, share.y);
#endif
#if SHADOWS
    rgb *= 1.0 - shadowStrength * (1.0 - sunLight());
#endif
#if ADJUST
    rgb = colorized(rgb);
#endif
#if HIGHLIGHT
    // A highlight keeps its colour in a grey view, and the surface's shading
    // under it keeps the shape readable.
    rgb = mix(rgb, highlight.rgb * (0.55 + 0.45 * shade), highlight.a);
#endif
#if ADJUST
    rgb = adjusted(rgb);
#endif
    fragColor = vec4(clamp(rgb, 0.0, 1.0), vertexColor.a * opacity);
#endif
}
)";

const char* const sceneRendererIdVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 3) in uint objectIndex;
uniform mat4 modelViewProjection;
uniform uint objectBase;
flat out uint objectId;
void main()
{
    objectId = objectBase + objectIndex + 1u;
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

const char* const sceneRendererIdFragment = R"(#version 330 core
flat in uint objectId;
layout(location = 0) out uint fragId;
void main()
{
    fragId = objectId;
}
)";

// Pixel rectangles (x, y downwards) of a view `size` to clip space, each
// corner with its pixel of an image `imageSize`; the texture's first row is
// the image's top row.
const char* const sceneRendererOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 pixel;
layout(location = 1) in vec2 texel;
uniform vec2 size;
uniform vec2 imageSize;
out vec2 uv;
void main()
{
    uv = texel / imageSize;
    gl_Position = vec4(2.0 * pixel.x / size.x - 1.0, 1.0 - 2.0 * pixel.y / size.y, 0.0, 1.0);
}
)";

const char* const sceneRendererOverlayFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D overlay;
out vec4 fragColor;
void main()
{
    fragColor = texture(overlay, uv);
}
)";

// A terrain overlay over the ground: each ground fragment finds its image
// point from its plan offset to the overlay's position; outside the image
// it is left alone.
const char* const sceneRendererDrapeVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 modelViewProjection;
uniform vec3 originOffset;
uniform mat3 planToImage;
out vec2 imagePoint;
void main()
{
    vec3 plan = position + originOffset;
    imagePoint = (planToImage * vec3(plan.xy, 1.0)).xy;
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

const char* const sceneRendererDrapeFragment = R"(#version 330 core
in vec2 imagePoint;
uniform sampler2D image;
uniform float opacity;
out vec4 fragColor;
void main()
{
    if (any(lessThan(imagePoint, vec2(0.0))) || any(greaterThan(imagePoint, vec2(1.0))))
        discard;
    // The image's first row is its north edge.
    vec4 c = texture(image, vec2(imagePoint.x, 1.0 - imagePoint.y));
    fragColor = vec4(c.rgb, c.a * opacity);
}
)";

// The whole view's part [uvMin, uvMax] of the background image across the
// viewport (image rows run downwards).
const char* const sceneRendererBackgroundVertex = R"(#version 330 core
uniform vec2 uvMin;
uniform vec2 uvMax;
out vec2 uv;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    uv = mix(uvMin, uvMax, vec2(corner.x, 1.0 - corner.y));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const sceneRendererBackgroundFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D background;
out vec4 fragColor;
void main()
{
    fragColor = vec4(texture(background, uv).rgb, 1.0);
}
)";

} // namespace kvon
