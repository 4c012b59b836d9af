#pragma once

// The views of the girder group card, as its controllers fill them: the card
// itself and its summary, attributes and concrete-materials parts. The user
// interface implements them.

#include "IBridgeObjectCardNavigationView.h"

#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <string>

namespace kvon {

class IBridgeGirderGroupObjectCardSummaryView;
class IBridgeGirderGroupObjectCardAttributesView;
class IBridgeGirderGroupObjectCardConcreteMaterialsView;

class IBridgeGirderGroupObjectCardView {
public:
    IBridgeGirderGroupObjectCardView() = default;
    IBridgeGirderGroupObjectCardView(const IBridgeGirderGroupObjectCardView&) = default;
    IBridgeGirderGroupObjectCardView& operator=(const IBridgeGirderGroupObjectCardView&) = default;
    virtual ~IBridgeGirderGroupObjectCardView();

    virtual void setExternalShape(const std::wstring& shape) = 0;
    virtual void setInternalShape(const std::wstring& shape) = 0;
    virtual void setGirderType(ModelCore::BridgeModel::GirderType type) = 0;
    virtual void setCurrentDesignStandard(ModelCore::BridgeModel::BridgeDesignStandardType standard) = 0;
    virtual IBridgeObjectCardNavigationView* navigationView() = 0;
    virtual IBridgeGirderGroupObjectCardSummaryView* summaryView() = 0;
    virtual IBridgeGirderGroupObjectCardAttributesView* attributesView() = 0;
    virtual IBridgeGirderGroupObjectCardConcreteMaterialsView* concreteMaterialsView() = 0;
};

class IBridgeGirderGroupObjectCardSummaryView {
public:
    IBridgeGirderGroupObjectCardSummaryView() = default;
    IBridgeGirderGroupObjectCardSummaryView(const IBridgeGirderGroupObjectCardSummaryView&) = default;
    IBridgeGirderGroupObjectCardSummaryView& operator=(const IBridgeGirderGroupObjectCardSummaryView&) = default;
    virtual ~IBridgeGirderGroupObjectCardSummaryView();

    virtual void setName(const std::wstring& name) = 0;
    virtual void setGirderType(ModelCore::BridgeModel::GirderType type) = 0;
    virtual void setExternalShape(const std::wstring& shape) = 0;
    virtual void setInternalShape(const std::wstring& shape) = 0;
    virtual void setNumberGirders(unsigned int count) = 0;
    virtual void setNominalLength(double length) = 0;
};

class IBridgeGirderGroupObjectCardAttributesView {
public:
    IBridgeGirderGroupObjectCardAttributesView() = default;
    IBridgeGirderGroupObjectCardAttributesView(const IBridgeGirderGroupObjectCardAttributesView&) = default;
    IBridgeGirderGroupObjectCardAttributesView& operator=(const IBridgeGirderGroupObjectCardAttributesView&) = default;
    virtual ~IBridgeGirderGroupObjectCardAttributesView();

    virtual void setGirderType(ModelCore::BridgeModel::GirderType type) = 0;
    virtual void setStartStation(double station) = 0;
    virtual void setEndStation(double station) = 0;
    virtual void setStartGap(double gap) = 0;
    virtual void setEndGap(double gap) = 0;
    virtual void setStartLateralSpacing(double spacing) = 0;
    virtual void setEndLateralSpacing(double spacing) = 0;
    virtual void setGirdersInPlan(bool curved) = 0;
};

class IBridgeGirderGroupObjectCardConcreteMaterialsView {
public:
    IBridgeGirderGroupObjectCardConcreteMaterialsView() = default;
    IBridgeGirderGroupObjectCardConcreteMaterialsView(const IBridgeGirderGroupObjectCardConcreteMaterialsView&) = default;
    IBridgeGirderGroupObjectCardConcreteMaterialsView&
    operator=(const IBridgeGirderGroupObjectCardConcreteMaterialsView&) = default;
    virtual ~IBridgeGirderGroupObjectCardConcreteMaterialsView();

    virtual void setConcreteStrength(double value) = 0;
    virtual void setConcreteStrengthAtTransfer(double value) = 0;
    virtual void setTendonStrength(double value) = 0;
    virtual void setTendonProofStrength(double value) = 0;
    virtual void setInitialPrestress(double value) = 0;
    virtual void setInitialPrestressK7(double value) = 0;
    virtual void setInitialPrestressK8(double value) = 0;
    virtual void setCurrentDesignStandard(ModelCore::BridgeModel::BridgeDesignStandardType standard) = 0;
};

} // namespace kvon
