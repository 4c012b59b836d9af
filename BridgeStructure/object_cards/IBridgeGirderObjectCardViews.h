#pragma once

// The views of the girder card, as its controllers fill them: the card
// itself and its summary and attributes parts. The user interface
// implements them.

#include "IBridgeObjectCardNavigationView.h"

#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <string>

namespace kvon {

class IBridgeGirderObjectCardSummaryView;
class IBridgeGirderObjectCardAttributesView;

class IBridgeGirderObjectCardView {
public:
    IBridgeGirderObjectCardView() = default;
    IBridgeGirderObjectCardView(const IBridgeGirderObjectCardView&) = default;
    IBridgeGirderObjectCardView& operator=(const IBridgeGirderObjectCardView&) { return *this; }
    virtual ~IBridgeGirderObjectCardView();

    virtual void setGirderPosition(int position) = 0;
    virtual void setShape(const std::wstring& shape) = 0;
    virtual void setNumberGirders(unsigned int count) = 0;
    virtual void setGirderType(ModelCore::BridgeModel::GirderType type) = 0;
    virtual IBridgeObjectCardNavigationView* navigationView() = 0;
    virtual IBridgeGirderObjectCardSummaryView* summaryView() = 0;
    virtual IBridgeGirderObjectCardAttributesView* attributesView() = 0;
};

class IBridgeGirderObjectCardSummaryView {
public:
    IBridgeGirderObjectCardSummaryView() = default;
    IBridgeGirderObjectCardSummaryView(const IBridgeGirderObjectCardSummaryView&) = default;
    IBridgeGirderObjectCardSummaryView& operator=(const IBridgeGirderObjectCardSummaryView&) { return *this; }
    virtual ~IBridgeGirderObjectCardSummaryView();

    virtual void setName(const std::wstring& name) = 0;
    virtual void setGirderPosition(int position) = 0;
    virtual void setShape(const std::wstring& shape) = 0;
    virtual void setGirderType(ModelCore::BridgeModel::GirderType type) = 0;
    virtual void setNumberGirders(unsigned int count) = 0;
    virtual void setGirderLength(double length) = 0;
};

class IBridgeGirderObjectCardAttributesView {
public:
    IBridgeGirderObjectCardAttributesView() = default;
    IBridgeGirderObjectCardAttributesView(const IBridgeGirderObjectCardAttributesView&) = default;
    IBridgeGirderObjectCardAttributesView& operator=(const IBridgeGirderObjectCardAttributesView&) { return *this; }
    virtual ~IBridgeGirderObjectCardAttributesView();

    virtual void setGirderType(ModelCore::BridgeModel::GirderType type) = 0;
    virtual void setStartLateralOffset(double offset) = 0;
    virtual void setEndLateralOffset(double offset) = 0;
};

} // namespace kvon
