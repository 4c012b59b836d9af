#pragma once

// One inlet with the flows it is analysed for.

#include <cstdint>
#include <memory>
#include <vector>

namespace kvon {
class Dom;
}

namespace solvane {

class InletModelData;
class InletHydraulicData;

class SingleInletData {
public:
    explicit SingleInletData(int32_t collectionNumber = 0);
    virtual ~SingleInletData();
    virtual void toDom(kvon::Dom& target) const;
    // Replaces the inlet model; appends to the hydraulic list (reading the
    // same Dom twice doubles it).
    virtual bool fromDom(const kvon::Dom& source);

    std::shared_ptr<InletModelData> InletModel;
    std::vector<std::shared_ptr<InletHydraulicData>> HydraulicData;
    int32_t CollectionNumber = 0;
};

} // namespace solvane
