#pragma once

// Makes the bubble gizmos of search results: it holds the canvas they are
// drawn on, the local coordinate system they share and the symbol's scene
// graph, so that every bubble of one search uses the same ones.
//
// Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <string>

namespace kvon {

class Database;
class ICanvas;
class LocalCS;
class SceneGraph;
class SearchBubbleGizmo;

class BubbleGizmoCreator {
public:
    // A relative symbol file lies in the application's resource folder.
    // `modelName` names the marker model of the symbol (kept, not drawn).
    BubbleGizmoCreator(ICanvas* canvas, std::shared_ptr<LocalCS> localCS, const std::wstring& symbolFile,
                       const std::wstring& modelName);
    ~BubbleGizmoCreator();
    BubbleGizmoCreator(const BubbleGizmoCreator&) = delete;
    BubbleGizmoCreator& operator=(const BubbleGizmoCreator&) = delete;

    // A new bubble over the feature (the caller hands it to a canvas); null
    // without a canvas.
    SearchBubbleGizmo* createGizmo(const ClassFeatureID& id, Database* db) const;
    // A new bubble at the position, in the local system; null without a canvas.
    SearchBubbleGizmo* createGizmo(const Vec3f& position) const;

    ICanvas* canvas() const { return m_canvas; }
    const std::shared_ptr<LocalCS>& localCS() const { return m_localCS; }
    // The resolved symbol file and its scene graph (null when unreadable).
    const std::wstring& symbolFile() const { return m_symbolFile; }
    const std::shared_ptr<SceneGraph>& sceneGraph() const { return m_sceneGraph; }
    const std::wstring& modelName() const { return m_modelName; }

private:
    ICanvas* m_canvas;
    std::shared_ptr<LocalCS> m_localCS;
    std::wstring m_symbolFile;
    std::shared_ptr<SceneGraph> m_sceneGraph;
    std::wstring m_modelName;
    float m_value = 1.0f;
};

} // namespace kvon
