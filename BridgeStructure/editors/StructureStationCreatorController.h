#pragma once

// Laying out a new bridge or tunnel on a road by two of its stations: the
// road's station range and the structures already on it decide which
// stations and pairs are acceptable. The view (the user interface) is told
// each station and whether it may stand; the subclasses create the
// structure. Main thread only.

#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kvon {

struct BridgeStyle;
struct StreetStyle;
class LocalCSTransforms;

namespace station_validators {
template <typename Owner, typename ParameterValidator, typename ProposalValidator>
struct Set;
}

namespace ModelCore {
class IBridgeServices;
class IRoadModel;
}

enum StructureParameterType : int32_t {
    StartStation = 0,
    EndStation = 1,
    Length = 2,
    // A pier's offset from the bridge start, a foundation's from its pier.
    PierOffset = 3,
    PierFoundationOffset = 4,
    // A slice's offset along a deck, girder or tunnel segment, and its
    // typed position from the part's start, its end and its neighbours.
    DeckSliceOffset = 5,
    GirderSliceOffset = 6,
    TunnelSegmentSliceOffset = 7,
    SliceStartOffset = 8,
    SliceEndOffset = 9,
    SlicePrevOffset = 10,
    SliceNextOffset = 11,
};

class IStructureParameterValidator {
public:
    virtual ~IStructureParameterValidator() = default;
    virtual StructureParameterType parameterType() const = 0;
    virtual bool isEnabled() const = 0;
    virtual double maximum() const = 0;
    virtual double minimum() const = 0;
    virtual bool validate(double value) const = 0;
};

class IStructureProposalValidator {
public:
    virtual ~IStructureProposalValidator() = default;
    virtual bool isComplete() const = 0;
    virtual ClassFeatureID commit() = 0;
    virtual ModelCore::FeatureType structureType() const = 0;
    virtual bool getAffectedClassIds(std::set<short>& classIds) = 0;
};

class IStructureStationGeometryDetailsProvider;

class IStructureStationCreatorView {
public:
    virtual ~IStructureStationCreatorView() = default;
    // The road's local frame (the controller's, not owned), first.
    virtual void setLocalTransforms(const LocalCSTransforms* transforms);
    // The road's station geometry, shared; a view that draws nothing of
    // the road may leave it.
    virtual void setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider> provider);
    virtual void setStartStationValidator(std::shared_ptr<IStructureParameterValidator> validator) = 0;
    virtual void setEndStationValidator(std::shared_ptr<IStructureParameterValidator> validator) = 0;
    virtual void setLengthValidator(std::shared_ptr<IStructureParameterValidator> validator) = 0;
    virtual void setProposalValidator(std::shared_ptr<IStructureProposalValidator> validator) = 0;
    virtual void startStationChanged(double station, bool valid) = 0;
    virtual void startStationProvidedChanged(bool provided) = 0;
    virtual void endStationChanged(double station, bool valid) = 0;
};

class StructureStationCreatorController {
public:
    // What the view is handed: they answer through this controller.
    class StructureCreatorParameterValidator;
    class StructureProposalValidator;

    StructureStationCreatorController(ModelCore::IRoadModel* road, ModelCore::FeatureType type,
                                      const BridgeStyle* style);
    StructureStationCreatorController(int64_t context, const ClassFeatureID& roadId, ModelCore::FeatureType type,
                                      const BridgeStyle* style);
    // The validators handed out stay with the view: detached here, they
    // refuse everything rather than reach a dead controller.
    virtual ~StructureStationCreatorController();
    // A copy shares the validators, which still answer through the
    // controller they were made for.
    StructureStationCreatorController(const StructureStationCreatorController&) = default;
    StructureStationCreatorController& operator=(const StructureStationCreatorController&) = default;

    void initialize(IStructureStationCreatorView* view);
    void initializeRoadStyle(const StreetStyle* style) { m_streetStyle = style; }

    void updateStartStation(double station);
    void updateEndStation(double station);
    void updateLength(double length);
    void updateStation(const Vec3d& point, StructureParameterType which);
    void setStartStationProvided();

    ModelCore::FeatureType structureType() const { return m_type; }
    // False when no road was found to lay the structure on.
    bool isSetUp() const { return m_setUp; }
    double getStartStation() const { return m_start; }
    double getEndStation() const { return m_end; }
    bool getStartStationProvided() const { return m_startProvided; }
    bool isComplete() const;


    virtual bool getAffectedClassIds(std::set<short>& classIds);
    virtual const ClassFeatureID& commit() = 0;

    bool validateStartStation(double station) const;
    bool validateStations(double a, double b) const;
    // What the validator of that quantity answers.
    bool validateParameter(StructureParameterType type, double value) const;

protected:
    std::shared_ptr<ModelCore::IRoadModel> roadModel() const;
    const ClassFeatureID& roadId() const { return m_roadId; }
    int64_t modelContext() const { return m_context; }
    const BridgeStyle* bridgeStyle() const { return m_bridgeStyle; }
    const StreetStyle* streetStyle() const { return m_streetStyle; }
    // The services to create the structure with, and its stations in
    // order; null when it was created already or the proposal is not
    // complete (or no services are registered).
    std::shared_ptr<ModelCore::IBridgeServices> servicesToCommit(double& lo, double& hi) const;
    ClassFeatureID m_createdId{-1, -1};

private:
    void setupInternal(ModelCore::IRoadModel* road);
    void loadLocations(ModelCore::IRoadModel* road);
    void makeValidators();
    double clamp(const IStructureParameterValidator& validator, double value, bool& clamped) const;

    using Validators = station_validators::Set<StructureStationCreatorController, StructureCreatorParameterValidator,
                                               StructureProposalValidator>;
    std::shared_ptr<Validators> m_validators;
    IStructureStationCreatorView* m_view = nullptr;
    bool m_startProvided = false;
    double m_start = 0.0, m_end = 0.0;
    ClassFeatureID m_roadId{-1, -1};
    ModelCore::FeatureType m_type;
    int64_t m_context = 0;
    const StreetStyle* m_streetStyle = nullptr;
    const BridgeStyle* m_bridgeStyle;
    bool m_setUp = false;
    double m_roadStart = 0.0, m_roadEnd = 0.0;
    std::shared_ptr<IStructureStationGeometryDetailsProvider> m_provider;
    std::shared_ptr<LocalCSTransforms> m_localTransforms;
    std::vector<std::pair<double, double>> m_ranges;
};

// A bridge between the two stations, made through the bridge services.
class BridgeCreatorController : public StructureStationCreatorController {
public:
    BridgeCreatorController(ModelCore::IRoadModel* road, const BridgeStyle* style);
    BridgeCreatorController(int64_t context, const ClassFeatureID& roadId, const BridgeStyle* style);
    ~BridgeCreatorController() override;
    bool getAffectedClassIds(std::set<short>& classIds) override;
    const ClassFeatureID& commit() override;
};

class TunnelCreatorController : public StructureStationCreatorController {
public:
    explicit TunnelCreatorController(ModelCore::IRoadModel* road);
    TunnelCreatorController(int64_t context, const ClassFeatureID& roadId);
    ~TunnelCreatorController() override;
    bool getAffectedClassIds(std::set<short>& classIds) override;
    const ClassFeatureID& commit() override;
};

} // namespace kvon
