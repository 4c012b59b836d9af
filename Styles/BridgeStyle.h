#pragma once

// The dimensions a bridge is built with (deck, piers with caps, foundations
// and piles, girders, bearings with their plates, abutments) and the material
// group categories of each part. Read directly by the bridge builders.

#include <Styles/TransportationStyle.h>

namespace kvon {

struct BridgeStyle : public TransportationStyle {
    enum class PileType : int32_t { Steel = 0, SteelH = 1, Concrete = 2 };
    enum class GirderType : int32_t { Concrete = 0, SteelPlate = 1 };

    struct Deck {
        double thickness = 0.3;
    };
    struct PierCap {
        double height = 2.0;
        double depth = 2.5;
        double leftOffset = 0.0;
        double rightOffset = 0.0;
    };
    struct Pile {
        PileType type = PileType::Steel;
        double diameter = 0.25;
        double wallThickness = 0.0;
        double depth = 10.0;
        int32_t numLongitudinalRows = 3;
        int32_t countPerRow = 3;
        double longitudinalSpacing = 0.0;
        double lateralSpacing = 0.0;
        int32_t batter = 5;
    };
    struct Foundation {
        double depth = 2.0;
        double width = 10.0;
        double length = 3.0;
        double heightAboveGround = 0.25;
        double lateralOffsetFromPier = 0.0;
        double longitudinalOffsetFromPier = 0.0;
        Pile pile;
    };
    struct Pier {
        double spacing = 35.0;
        double columnWidth = 2.0;
        double columnDepth = 2.0;
        bool columnIsRound = true;
        double columnSpacing = 6.0;
        PierCap cap;
        Foundation foundation;
    };
    struct Girder {
        GirderType type = GirderType::Concrete;
        int32_t numberOfGirders = 3;
        double depthAtStart = 0.5;
        double depthAtMid = 0.5;
        double depthAtEnd = 0.5;
        double startLateralSpacing = 1.0;
        double endLateralSpacing = 1.0;
        double startGap = 0.0;
        double endGap = 0.0;
        double topFlangeHeight1 = 0.15;
        double topFlangeHeight2 = 0.15;
        double topFlangeWidth = 0.8;
        double bottomFlangeHeight1 = 0.2;
        double bottomFlangeHeight2 = 0.25;
        double bottomFlangeWidth = 0.8;
        double webWidth = 0.15;
    };
    struct BearingPlate {
        double height = 0.1;
        double width = 0.5;
        double depth1 = 0.25;
        double depth2 = 0.25;
    };
    struct Bearing {
        double height = 0.1;
        double width = 0.5;
        double depth = 0.5;
        double leftOffset = 0.0;
        double rightOffset = 0.0;
        double spacing = 0.0;
        bool isRound = false;
        BearingPlate solePlate;
        BearingPlate masonryPlate;
    };
    struct Abutment {
        double depth = 4.0;
        double offset = 0.0;
        double leftOffset = 0.0;
        double rightOffset = 0.0;
        double heightUnderground = 5.0;
        double bentDepthFront = 1.0;
        double bentDepthBack = 1.0;
    };
    struct Categories {
        std::wstring deckBottom;
        std::wstring deckOuter;
        std::wstring pier;
        std::wstring foundation;
        std::wstring pile;
        std::wstring girder;
        std::wstring bearing;
        std::wstring solePlate;
        std::wstring masonryPlate;
        std::wstring abutment;
    };

    Deck deck;
    Pier pier;
    Girder girder;
    Bearing bearing;
    Abutment abutment;
    Categories categories;

    BridgeStyle() = default;
    BridgeStyle(const BridgeStyle&) = default;
    BridgeStyle(BridgeStyle&&) = default;
    BridgeStyle& operator=(const BridgeStyle&) = default;
    BridgeStyle& operator=(BridgeStyle&&) = default;
    ~BridgeStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;

    static StyleType GetType() { return StyleType(17); }
    static std::wstring GetTypeName() { return L"Bridge"; }
};

} // namespace kvon
