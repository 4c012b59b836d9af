#pragma once

// The inlet engine's input and output: the inlets, each with the flows it
// is analysed for. Entries are found by the identity of the shared inlet
// model (the same object, not an equal one) and never removed.

#include <cstdint>
#include <memory>
#include <vector>

namespace solvane {

class SingleInletData;
class InletModelData;
class InletHydraulicData;

class InletAnalysisData {
public:
    virtual ~InletAnalysisData();

    void addInletModel(const std::shared_ptr<InletModelData>& inletModel);
    void addInletHydraulicData(const std::shared_ptr<InletModelData>& inletModel,
                               const std::shared_ptr<InletHydraulicData>& hydraulicData);
    // The entry's own shared records; empty for a model never added.
    std::vector<std::shared_ptr<InletHydraulicData>>
    inletHydraulicData(const std::shared_ptr<InletModelData>& inletModel) const;

    std::vector<std::shared_ptr<SingleInletData>> Inlets;
    // Copied into every entry made here; the engine does not read it.
    int32_t CollectionNumber = 0;

private:
    std::shared_ptr<SingleInletData> find(const std::shared_ptr<InletModelData>& inletModel) const;
    std::shared_ptr<SingleInletData> append(const std::shared_ptr<InletModelData>& inletModel);
};

} // namespace solvane
