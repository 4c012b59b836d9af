#pragma once

// The GLSL sources of SceneRenderer's programs.

namespace kvon {

extern const char* const sceneRendererColourVertex;
extern const char* const sceneRendererColourFragment;
extern const char* const sceneRendererIdVertex;
extern const char* const sceneRendererIdFragment;
extern const char* const sceneRendererOverlayVertex;
extern const char* const sceneRendererOverlayFragment;
extern const char* const sceneRendererDrapeVertex;
extern const char* const sceneRendererDrapeFragment;
extern const char* const sceneRendererBackgroundVertex;
extern const char* const sceneRendererBackgroundFragment;

} // namespace kvon
