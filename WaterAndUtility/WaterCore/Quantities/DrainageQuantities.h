#pragma once

// The quantity take-off of the drainage assets along one road: for a
// station range it finds the drainage pipes, inlets, manholes, outfalls,
// culverts, generic pipes and connectors of that stretch and lets each
// kind's record count and measure them. Which kinds are taken off is fixed
// when it is made; the default mask 253 takes every kind but stream impacts.

#include "QuantitiesData.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class DrainageQuantities {
public:
    enum Kind : unsigned {
        Culverts = 0x01,
        StreamImpacts = 0x02,
        Inlets = 0x04,
        Manholes = 0x08,
        DrainagePipes = 0x10,
        Outfalls = 0x20,
        GenericPipes = 0x40,
        GenericPipeConnectors = 0x80,
    };
    using Records = std::vector<std::shared_ptr<QuantitiesData>>;
    using IdSet = std::set<ClassFeatureID>;

    explicit DrainageQuantities(unsigned mask = 253);
    ~DrainageQuantities();
    DrainageQuantities(const DrainageQuantities&) = delete;
    DrainageQuantities& operator=(const DrainageQuantities&) = delete;

    // The records of the enabled kinds for the stretch from `stations.first`
    // to `stations.second` of the active model's road; empty for a reversed
    // or empty range, one beyond the alignment, or a road whose outline
    // cannot be built. Features in `excluded` are left out; those counted
    // are added to `counted`. Depth separators are in display units.
    Records getQuantities(const ClassFeatureID& road, const std::pair<double, double>& stations,
                          const std::vector<double>& separators, const IdSet& excluded, IdSet& counted) const;
    // The same for the road's whole station range.
    Records getQuantities(const ClassFeatureID& road, const std::vector<double>& separators, const IdSet& excluded,
                          IdSet& counted) const;
    Dom getQuantitiesJson(const ClassFeatureID& road, const std::pair<double, double>& stations,
                          const std::vector<double>& separators) const;
    Dom getQuantitiesJson(const ClassFeatureID& road, const std::vector<double>& separators) const;
    static Dom convertQuantitiesDataToDom(const Records& records);
    // (type, translated name) of each enabled kind, in table order.
    std::vector<std::pair<std::string, std::wstring>> getTypeAndNameList() const;

    // The road's alignment stations; false when it is not a road of the
    // active model.
    static bool getStationRange(const ClassFeatureID& road, std::pair<double, double>& stations);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
