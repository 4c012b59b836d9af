#include "SingleInletData.h"

#include "InletHydraulicData.h"
#include "InletModelData.h"

#include <Oriv_Json/Dom.h>

namespace solvane {

SingleInletData::SingleInletData(int32_t collectionNumber)
    : CollectionNumber(collectionNumber)
{
}

SingleInletData::~SingleInletData() = default;

void SingleInletData::toDom(kvon::Dom& target) const
{
    // The key names the inlet model here, as the engine's files have it.
    if (InletModel)
        InletModel->toDom(target["GutterModelData"]);
    kvon::Dom& list = target["GutterHydraulicData"];
    list.toArray();
    for (const auto& hydraulic : HydraulicData)
        hydraulic->toDom(list.append());
}

bool SingleInletData::fromDom(const kvon::Dom& source)
{
    if (!source.has("GutterModelData"))
        return false;
    InletModel = std::make_shared<InletModelData>();
    if (!InletModel->fromDom(source["GutterModelData"]))
        return false;
    if (!source.has("GutterHydraulicData") || !source["GutterHydraulicData"].isArray())
        return false;
    for (const kvon::Dom& element : source["GutterHydraulicData"].array()) {
        auto hydraulic = std::make_shared<InletHydraulicData>();
        if (!hydraulic->fromDom(element))
            return false;
        HydraulicData.push_back(std::move(hydraulic));
    }
    return true;
}

} // namespace solvane
