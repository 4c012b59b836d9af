#pragma once

// The vertex handle on the first or last vertex of a drainage pipeline: in
// elevation mode its bar adds the pipeline's slope (percent), and a typed
// slope sets the vertex elevation from the pipeline's other end and length.
//
// Main thread only.

#include <Framework/Tools/DrawTools/VertexHandleGizmo.h>

namespace kvon {

class SlopeVertexHandleGizmo : public VertexHandleGizmo {
public:
    // What the handle needs of its pipeline.
    struct PipelineInfo {
        double slope = 0.0;
        double length = 0.0;
        double startZ = 0.0;
        double endZ = 0.0;
    };

    SlopeVertexHandleGizmo(DrawToolBase* tool, const LocalCS* cs, int16_t classId, int64_t featureId,
                           GeometryBuffer* geometry, bool withCone, int vertexIndex, bool drawnByOwner = false);
    ~SlopeVertexHandleGizmo() override;

    int64_t featureId() const { return m_featureId; }
    MiniToolBarEdit* slopeEdit() const { return m_slopeEdit; }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;
    // The pipeline's model information; false when it cannot be found
    // (no database, class or feature, or no source of pipeline models).
    virtual bool GetPipeline(PipelineInfo& info) const;

private:
    double m_slope = 0.0;
    int64_t m_featureId;
    MiniToolBarEdit* m_slopeEdit = nullptr;
};

} // namespace kvon
