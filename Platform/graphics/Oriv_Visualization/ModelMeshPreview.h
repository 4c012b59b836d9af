#pragma once

// A 3-D model seen on its own, from above and to the south-west, framed
// whole: what the data source pages show before the model is imported.

#include <QImage>

namespace kvon {

class OffscreenRenderer;
struct ModelMesh;

class ModelMeshPreview {
public:
    // A width x height picture; null without OpenGL or for an empty size.
    static QImage Draw(OffscreenRenderer& renderer, const ModelMesh& model, int width, int height);
};

} // namespace kvon
