#pragma once

// The views of the bridge card, as its controllers fill them: the card
// itself and its summary, attributes, piers, clearance and deck parts. The
// user interface implements them.

#include "IBridgeObjectCardNavigationView.h"

#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <set>
#include <string>
#include <vector>

namespace kvon {

class LocalCS;
class IBridgeObjectCardSummaryView;
class IBridgeObjectCardAttributesView;
class IBridgeObjectCardPiersView;
class IBridgeObjectCardClearanceView;
class IBridgeObjectCardDeckView;

class IBridgeObjectCardView {
public:
    IBridgeObjectCardView() = default;
    IBridgeObjectCardView(const IBridgeObjectCardView&) = default;
    IBridgeObjectCardView& operator=(const IBridgeObjectCardView&) { return *this; }
    virtual ~IBridgeObjectCardView();

    virtual void setBridgeReferenceID(const std::wstring& id) = 0;
    virtual void setLocalCS(const LocalCS* frame) = 0;
    virtual void setBridgeType(ModelCore::BridgeModel::GirderType type) = 0;
    virtual IBridgeObjectCardNavigationView* navigationView() = 0;
    virtual IBridgeObjectCardPiersView* piersView() = 0;
    virtual IBridgeObjectCardClearanceView* clearanceView() = 0;
    virtual IBridgeObjectCardAttributesView* attributesView() = 0;
    virtual IBridgeObjectCardSummaryView* summaryView() = 0;
    virtual IBridgeObjectCardDeckView* deckView() = 0;
};

class IBridgeObjectCardSummaryView {
public:
    IBridgeObjectCardSummaryView() = default;
    IBridgeObjectCardSummaryView(const IBridgeObjectCardSummaryView&) = default;
    IBridgeObjectCardSummaryView& operator=(const IBridgeObjectCardSummaryView&) { return *this; }
    virtual ~IBridgeObjectCardSummaryView();

    virtual void setName(const std::wstring& name) = 0;
};

class IBridgeObjectCardAttributesView {
public:
    IBridgeObjectCardAttributesView() = default;
    IBridgeObjectCardAttributesView(const IBridgeObjectCardAttributesView&) = default;
    IBridgeObjectCardAttributesView& operator=(const IBridgeObjectCardAttributesView&) { return *this; }
    virtual ~IBridgeObjectCardAttributesView();

    virtual void setRoadFlag(bool flag) = 0;
    virtual void setBridgeRoadDeckStyle(const std::wstring& style) = 0;
    virtual void setBridgeTypeChoices(const std::vector<ModelCore::BridgeModel::GirderType>& types) = 0;
    virtual void setBridgeType(ModelCore::BridgeModel::GirderType type) = 0;
    virtual void
    setBridgeDesignStandardTypeChoices(const std::set<ModelCore::BridgeModel::BridgeDesignStandardType>& standards) = 0;
    virtual void setBridgeDesignStandardType(ModelCore::BridgeModel::BridgeDesignStandardType standard) = 0;
    virtual void setBridgeLength(double length) = 0;
    virtual void setBridgeWidth(double width) = 0;
};

class IBridgeObjectCardPiersView {
public:
    IBridgeObjectCardPiersView() = default;
    IBridgeObjectCardPiersView(const IBridgeObjectCardPiersView&) = default;
    IBridgeObjectCardPiersView& operator=(const IBridgeObjectCardPiersView&) { return *this; }
    virtual ~IBridgeObjectCardPiersView();

    virtual void setNumberPiers(unsigned int count) = 0;
    virtual void setGirderContinuityType(ModelCore::BridgeModel::GirderContinuityType type) = 0;
    virtual void setGirderDiaphragmWidth(double width) = 0;
};

class IBridgeObjectCardClearanceView {
public:
    IBridgeObjectCardClearanceView() = default;
    IBridgeObjectCardClearanceView(const IBridgeObjectCardClearanceView&) = default;
    IBridgeObjectCardClearanceView& operator=(const IBridgeObjectCardClearanceView&) { return *this; }
    virtual ~IBridgeObjectCardClearanceView();

    virtual void setShowClearance(bool show) = 0;
    virtual void setStartOffset(double offset) = 0;
    virtual void setEndOffset(double offset) = 0;
    virtual void setHeight(double height) = 0;
    virtual void setBaseElevation(double elevation) = 0;
    virtual void setSkew(double skew) = 0;
    virtual void setClearanceSetting(double clearance) = 0;
};

class IBridgeObjectCardDeckView {
public:
    IBridgeObjectCardDeckView() = default;
    IBridgeObjectCardDeckView(const IBridgeObjectCardDeckView&) = default;
    IBridgeObjectCardDeckView& operator=(const IBridgeObjectCardDeckView&) { return *this; }
    virtual ~IBridgeObjectCardDeckView();

    virtual void setConcreteStrength(double value) = 0;
    virtual void setDeckThickness(double value) = 0;
    virtual void setWearingSurfaceThickness(double value) = 0;
    virtual void setSuperimposedDeadload(double value) = 0;
    virtual void setRightBarrierWidth(double value) = 0;
    virtual void setLeftBarrierWidth(double value) = 0;
};

} // namespace kvon
