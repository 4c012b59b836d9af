#pragma once

// Editing one of a bridge's piers, foundations or abutments in place: its
// offset along the bridge (a pier's from the bridge start, a foundation's
// from its pier; an abutment keeps its place) and its skew (radians here,
// degrees in the model). Offsets are tested by the bridge's value rules;
// the commit writes through the part's panel logic, which lays the bridge
// out again around it. Main thread only.

#include "StructureStationCreatorController.h"

#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

namespace ModelCore {
class IBridgeModel;
class IBridgeModelComponent;
} // namespace ModelCore

class LocalCSTransforms;

class IStructureCompEditorView {
public:
    virtual ~IStructureCompEditorView() = default;
    // The road's local frame (the controller's, not owned), first.
    virtual void setLocalTransforms(const LocalCSTransforms*) {}
    // The road's station geometry (no structure of its own), first.
    virtual void setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider>) {}
    virtual void setProposalValidator(std::shared_ptr<IStructureProposalValidator> validator) = 0;
    // Empty for an abutment.
    virtual void setOffsetValidator(std::shared_ptr<IStructureParameterValidator> validator) = 0;
    virtual void setEditedObjects(const std::vector<ObjectInfo>& objects) = 0;
    virtual void setStructureName(const std::wstring& name) = 0;
    virtual void setComponentName(const std::wstring& name) = 0;
    virtual void setStructureId(const ClassFeatureID& id) = 0;
    virtual void skewChanged(double skewRadians) = 0;
    virtual void offsetChanged(double offset, double station, bool valid) = 0;
    virtual void setOffsetEditable(bool editable) = 0;
    virtual void setStructureStartStation(double station) = 0;
    virtual void setStructureEndStation(double station) = 0;
    virtual void setIsPier(bool isPier) = 0;
    virtual void setPierOffsets(const std::vector<double>& offsets) = 0;
};

class BridgeCompEditorController {
public:
    // What the view is handed: they answer through this controller.
    class BridgeEditorParameterValidator;
    class BridgeProposalValidator;

    BridgeCompEditorController(int64_t context, const ClassFeatureID& componentId);
    // The validators handed out are detached here: they then refuse.
    virtual ~BridgeCompEditorController();
    // A copy shares the validators, which still answer through the
    // controller they were made for.
    BridgeCompEditorController(const BridgeCompEditorController&) = default;
    BridgeCompEditorController& operator=(const BridgeCompEditorController&) = default;

    // False for a part that is no pier, foundation or abutment, or whose
    // bridge or road cannot be read: such an editor changes nothing.
    bool isSetUp() const { return m_setUp; }
    void initialize(IStructureCompEditorView* view);

    void updateOffset(double offset);
    // The bridge's point nearest `point`; nothing happens off the bridge.
    void updateOffset(const Vec3d& point);
    void updateSkew(double skewRadians);

    double offset() const { return m_offset; }
    double skew() const { return m_skew; }
    // Where the offset counts from along the bridge: 0 for a pier, the
    // pier's offset for a foundation.
    double offsetBase() const { return m_pierOffset; }
    double bridgeStartStation() const { return m_start; }
    const ClassFeatureID& bridgeId() const { return m_bridgeId; }
    std::shared_ptr<IStructureParameterValidator> offsetValidator() const;
    std::shared_ptr<IStructureProposalValidator> proposalValidator() const;
    virtual ModelCore::FeatureType structureType() const { return ModelCore::FeatureType_Bridge; }

    // Reached by the view through the validators.
    bool validateOffset(double offset, StructureParameterType type) const;
    bool isComplete() const;
    // The part's id once written (its row after the bridge was laid out
    // again); the invalid id when refused or not written, the offset and
    // skew then put back.
    const ClassFeatureID& commit();
    bool getAffectedClassIds(std::set<short>& classIds);
    // Why the last refused offset or commit was refused (UTF-8); empty
    // when nothing was.
    const std::string& lastRefusal() const { return m_refusal; }

    // How far a foundation under `pier` may move from it along its bridge:
    // to the bridge's end (maxDelta) and back to its start (minDelta).
    static void GetDeltaMovePierFoundation(double& maxDelta, double& minDelta,
                                           const ModelCore::IBridgeModelComponent* foundation,
                                           const ModelCore::IBridgeModelComponent& pier);

private:
    std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const;
    bool writeBack();
    void tellOffset(double station, bool valid);

    bool m_setUp = false;
    ModelCore::FeatureType m_kind = ModelCore::FeatureType_None;
    int64_t m_context = 0;
    ClassFeatureID m_componentId;
    ClassFeatureID m_result{-1, -1};
    ClassFeatureID m_bridgeId{-1, -1};
    ClassFeatureID m_roadId{-1, -1};
    ClassFeatureID m_noneId{-1, -1};
    IStructureCompEditorView* m_view = nullptr;
    double m_skew = 0.0, m_savedSkew = 0.0;
    bool m_skewChanged = false;
    double m_offset = 0.0, m_savedOffset = 0.0;
    bool m_offsetEditable = true;
    double m_start = 0.0, m_end = 0.0, m_length = 0.0;
    double m_pierOffset = 0.0;
    std::wstring m_bridgeName, m_componentName;
    std::vector<ObjectInfo> m_edited;
    std::vector<double> m_pierOffsets;
    std::shared_ptr<BridgeEditorParameterValidator> m_offsetValidator;
    std::shared_ptr<BridgeProposalValidator> m_proposalValidator;
    std::shared_ptr<LocalCSTransforms> m_localTransforms;
    std::shared_ptr<IStructureStationGeometryDetailsProvider> m_provider;
    mutable std::string m_refusal;
};

} // namespace kvon
