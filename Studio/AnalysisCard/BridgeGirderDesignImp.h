#pragma once

// The names and descriptions of a girder's ratio rows, by girder kind and by
// the national family of its bridge's design standard.

#include <BridgeStructure/analysis/BridgeDesignStandardRatio.h>
#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <QString>

#include <memory>
#include <vector>

namespace kvon {

class BridgeGirderDesignImp {
public:
    virtual ~BridgeGirderDesignImp();

    // Null for a pair without texts (steel girders under the Australian
    // standard, girders that are neither prestressed nor steel).
    static std::shared_ptr<BridgeGirderDesignImp> Create(ModelCore::BridgeModel::GirderDesignType girderType,
                                                         BridgeCountryType country);
    // The country whose texts a bridge's design standard reads; NoCountry for
    // an unknown standard.
    static BridgeCountryType countryOf(ModelCore::BridgeModel::BridgeDesignStandardType standard);

    // The row's label: the longer wording while toggle 1 of the Bridges
    // toggles is on; " " for a type this standard does not know.
    virtual QString ratioTypeName(BridgeDesignStandardRatioType type) const = 0;
    // The row's tooltip; " " for an unknown type.
    virtual QString ratioTypeDescription(BridgeDesignStandardRatioType type) const = 0;

    std::vector<BridgeDesignStandardRatioType> designTypes;
};

class BridgeGirderDesignImpPT : public BridgeGirderDesignImp {};
class BridgeGirderDesignImpSC : public BridgeGirderDesignImp {};

#define ORIV_GIRDER_DESIGN_IMP(Name, Base)                                                                   \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        QString ratioTypeName(BridgeDesignStandardRatioType type) const override;                            \
        QString ratioTypeDescription(BridgeDesignStandardRatioType type) const override;                     \
    };

ORIV_GIRDER_DESIGN_IMP(BridgeGirderDesignImpPTAU, BridgeGirderDesignImpPT)
ORIV_GIRDER_DESIGN_IMP(BridgeGirderDesignImpPTEU, BridgeGirderDesignImpPT)
ORIV_GIRDER_DESIGN_IMP(BridgeGirderDesignImpPTUK, BridgeGirderDesignImpPT)
ORIV_GIRDER_DESIGN_IMP(BridgeGirderDesignImpPTUS, BridgeGirderDesignImpPT)
ORIV_GIRDER_DESIGN_IMP(BridgeGirderDesignImpSCEU, BridgeGirderDesignImpSC)
ORIV_GIRDER_DESIGN_IMP(BridgeGirderDesignImpSCUK, BridgeGirderDesignImpSC)
ORIV_GIRDER_DESIGN_IMP(BridgeGirderDesignImpSCUS, BridgeGirderDesignImpSC)

#undef ORIV_GIRDER_DESIGN_IMP

} // namespace kvon
