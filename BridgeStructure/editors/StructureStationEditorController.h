#pragma once

// Moving an existing bridge or tunnel along its road by new start and end
// stations: the pair must keep its order, stay on the road and share no
// stretch with the road's other structures (its own old range is free).
// The bridge editor also tells its view where the piers and abutments lie.
// Main thread only.

#include "StructureStationCreatorController.h"

#include <string>

namespace kvon {

namespace ModelCore {
class IBridgeModel;
class ITunnelModel;
} // namespace ModelCore

// Which kind of view a user interface built for a station editor; the
// controllers never read it.
enum StructureStationEditorType : int32_t {
    // Grips at the structure's two ends in the 3-D view.
    StructureEndGrips = 0,
    // Typed stations only, no grips (a panel or a test).
    StructureStationFields = 1,
};

class IStructureStationEditorView {
public:
    explicit IStructureStationEditorView(StructureStationEditorType type = StructureStationFields) : m_editorType(type) {}
    IStructureStationEditorView(const IStructureStationEditorView&) = default;
    IStructureStationEditorView& operator=(const IStructureStationEditorView&) = default;
    virtual ~IStructureStationEditorView() = default;
    virtual StructureStationEditorType editorType() const { return m_editorType; }
    // The road's local frame (the controller's, not owned), first.
    virtual void setLocalTransforms(const LocalCSTransforms* transforms);
    // The road's station geometry, shared; a view that draws nothing of
    // the road may leave it.
    virtual void setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider> provider);
    virtual void setStartStationValidator(std::shared_ptr<IStructureParameterValidator> validator) = 0;
    virtual void setEndStationValidator(std::shared_ptr<IStructureParameterValidator> validator) = 0;
    virtual void setLengthValidator(std::shared_ptr<IStructureParameterValidator> validator) = 0;
    virtual void setProposalValidator(std::shared_ptr<IStructureProposalValidator> validator) = 0;
    virtual void setStructureName(const std::wstring& name) = 0;
    virtual void startStationChanged(double station, bool valid) = 0;
    virtual void endStationChanged(double station, bool valid) = 0;

private:
    StructureStationEditorType m_editorType;
};

// Offsets along the bridge from its start, as the model keeps them.
class IBridgeEditorView {
public:
    virtual ~IBridgeEditorView() = default;
    virtual void setPierOffsets(const std::vector<double>& offsets) = 0;
    virtual void setStartAbutmentOffset(double offset) = 0;
    virtual void setEndAbutmentOffset(double offset) = 0;
};

class StructureStationEditorController {
public:
    // What the view is handed: they answer through this controller.
    class StructureEditorParameterValidator;
    class StructureProposalValidator;

    StructureStationEditorController(ModelCore::FeatureType type, int64_t context, const ClassFeatureID& structureId);
    // Validators handed out are detached: they refuse everything afterwards.
    virtual ~StructureStationEditorController();
    // A copy shares the validators, which still answer through the
    // controller they were made for.
    StructureStationEditorController(const StructureStationEditorController&) = default;
    StructureStationEditorController& operator=(const StructureStationEditorController&) = default;

    virtual void initialize(IStructureStationEditorView* view);
    void updateStartStation(double station);
    void updateEndStation(double station);
    void updateLength(double length);
    void updateStation(const Vec3d& point, StructureParameterType which);

    double getStartStation() const { return m_start; }
    double getEndStation() const { return m_end; }
    ModelCore::FeatureType structureType() const { return m_type; }
    // False when the structure or its road was not found.
    bool isSetUp() const { return m_setUp; }
    bool isComplete() const { return validateStations(m_start, m_end); }
    // In the order given: start below end.
    bool validateStations(double start, double end) const;
    // What the validator of that quantity answers.
    bool validateParameter(StructureParameterType type, double value) const;


    virtual bool getAffectedClassIds(std::set<short>& classIds) = 0;
    virtual const ClassFeatureID& commit() = 0;

    // The road the structure stands on; null when it was not found.
    std::shared_ptr<ModelCore::IRoadModel> roadModel() const;
    const ClassFeatureID& structureId() const { return m_structureId; }

protected:
    // Takes the road: its station range, and the ranges of its structures
    // other than this one, whose own range becomes the current stations.
    void setupOnRoad(const std::shared_ptr<ModelCore::IRoadModel>& road, const std::wstring& name);
    int64_t modelContext() const { return m_context; }
    IStructureStationEditorView* view() const { return m_view; }
    const ClassFeatureID m_emptyId{-1, -1};

private:
    void makeValidators();
    void announceStart(bool valid);
    void announceEnd(bool valid);

    using Validators = station_validators::Set<StructureStationEditorController, StructureEditorParameterValidator,
                                               StructureProposalValidator>;
    std::shared_ptr<Validators> m_validators;
    IStructureStationEditorView* m_view = nullptr;
    double m_start = 0.0, m_end = 0.0;
    std::wstring m_name;
    ModelCore::FeatureType m_type;
    ClassFeatureID m_structureId;
    ClassFeatureID m_roadId{-1, -1};
    int64_t m_context;
    bool m_setUp = false;
    double m_roadStart = 0.0, m_roadEnd = 0.0;
    std::shared_ptr<IStructureStationGeometryDetailsProvider> m_provider;
    std::shared_ptr<LocalCSTransforms> m_localTransforms;
    std::vector<std::pair<double, double>> m_ranges;
};

class BridgeEditorController : public StructureStationEditorController {
public:
    BridgeEditorController(int64_t context, const ClassFeatureID& bridgeId);
    ~BridgeEditorController() override;
    void initialize(IStructureStationEditorView* view) override;
    bool getAffectedClassIds(std::set<short>& classIds) override;
    const ClassFeatureID& commit() override;
    std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const;
    const std::vector<double>& pierOffsets() const { return m_pierOffsets; }

private:
    std::vector<double> m_pierOffsets;
    ClassFeatureID m_committed{-1, -1};
};

class TunnelEditorController : public StructureStationEditorController {
public:
    TunnelEditorController(int64_t context, const ClassFeatureID& tunnelId);
    ~TunnelEditorController() override;
    bool getAffectedClassIds(std::set<short>& classIds) override;
    const ClassFeatureID& commit() override;
    std::shared_ptr<ModelCore::ITunnelModel> tunnelModel() const;

private:
    ClassFeatureID m_committed{-1, -1};
};

} // namespace kvon
