#include "InletAnalysisData.h"

#include "SingleInletData.h"

namespace solvane {

InletAnalysisData::~InletAnalysisData() = default;

std::shared_ptr<SingleInletData>
InletAnalysisData::find(const std::shared_ptr<InletModelData>& inletModel) const
{
    for (const auto& entry : Inlets)
        if (entry && entry->InletModel == inletModel)
            return entry;
    return nullptr;
}

std::shared_ptr<SingleInletData>
InletAnalysisData::append(const std::shared_ptr<InletModelData>& inletModel)
{
    auto entry = std::make_shared<SingleInletData>(CollectionNumber);
    entry->InletModel = inletModel;
    Inlets.push_back(entry);
    return entry;
}

void InletAnalysisData::addInletModel(const std::shared_ptr<InletModelData>& inletModel)
{
    if (!find(inletModel))
        append(inletModel);
}

void InletAnalysisData::addInletHydraulicData(const std::shared_ptr<InletModelData>& inletModel,
                                              const std::shared_ptr<InletHydraulicData>& hydraulicData)
{
    auto entry = find(inletModel);
    if (!entry)
        entry = append(inletModel);
    entry->HydraulicData.push_back(hydraulicData);
}

std::vector<std::shared_ptr<InletHydraulicData>>
InletAnalysisData::inletHydraulicData(const std::shared_ptr<InletModelData>& inletModel) const
{
    const auto entry = find(inletModel);
    return entry ? entry->HydraulicData : std::vector<std::shared_ptr<InletHydraulicData>>();
}

} // namespace solvane
