#pragma once

// The clearance envelopes under a selected bridge whose clearance display is
// on: a translucent box per envelope over its start and end corners, from
// the ground under it plus its base elevation up by its height. The view of
// BridgeClearanceController; owned by the edit tool like the bridge's grips.

#include <BridgeStructure/editors/BridgeClearanceController.h>

#include <Oriv_VisAPI/Gizmo3D.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class EditTool;
class KvonDocument;

class ClearanceEnvelopeGizmo : public Gizmo3D, public IBridgeClearanceView {
public:
    // False (nothing added) when the bridge shows no envelope.
    static bool addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& bridge);

    explicit ClearanceEnvelopeGizmo(EditTool* tool);

    void setStructureName(const std::wstring& name) override;
    void setStructureLength(double length) override;
    void setElevationProvider(std::shared_ptr<IBridgeClearanceElevationProvider> provider) override;
    void setEnvelopes(const std::vector<BridgeClearanceViewEnvelope>& envelopes) override;

private:
    std::shared_ptr<IBridgeClearanceElevationProvider> m_elevation;
};

} // namespace kvon
