#include "BridgeStyle.h"

#include <Styles/StyleFieldTable.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

using BridgeFields = sf::FieldTable<BridgeStyle>;

template <typename Part>
using BridgePartFields = sf::FieldTable<Part>;

BridgePartFields<BridgeStyle::BearingPlate> bridgePlateFields()
{
    using Plate = BridgeStyle::BearingPlate;
    return BridgePartFields<Plate>()
        .number("height", &Plate::height)
        .number("width", &Plate::width)
        .number("depth1", &Plate::depth1)
        .number("depth2", &Plate::depth2);
}

BridgePartFields<BridgeStyle::Girder> bridgeGirderFields()
{
    using Girder = BridgeStyle::Girder;
    using GirderType = BridgeStyle::GirderType;
    return BridgePartFields<Girder>()
        .integer("numberOfGirders", &Girder::numberOfGirders)
        .number("depthAtStart", &Girder::depthAtStart)
        .number("depthAtMid", &Girder::depthAtMid)
        .number("depthAtEnd", &Girder::depthAtEnd)
        .number("topFlangeHeight1", &Girder::topFlangeHeight1)
        .number("topFlangeHeight2", &Girder::topFlangeHeight2)
        .number("bottomFlangeHeight1", &Girder::bottomFlangeHeight1)
        .number("bottomFlangeHeight2", &Girder::bottomFlangeHeight2)
        .number("topFlangeWidth", &Girder::topFlangeWidth)
        .number("bottomFlangeWidth", &Girder::bottomFlangeWidth)
        .number("webWidth", &Girder::webWidth)
        .number("startLateralSpacing", &Girder::startLateralSpacing)
        .number("endLateralSpacing", &Girder::endLateralSpacing)
        .number("startGap", &Girder::startGap)
        .number("endGap", &Girder::endGap)
        .add(
            [](const Dom& g, Girder& girder) {
                girder.type =
                    g["type"].asString("concrete") == "steelPlate" ? GirderType::SteelPlate : GirderType::Concrete;
            },
            [](Dom& g, const Girder& girder) {
                g["type"] = girder.type == GirderType::SteelPlate ? "steelPlate" : "concrete";
            });
}

BridgePartFields<BridgeStyle::Pile> bridgePileFields()
{
    using Pile = BridgeStyle::Pile;
    using PileType = BridgeStyle::PileType;
    return BridgePartFields<Pile>()
        .add(
            [](const Dom& pile, Pile& p) {
                const std::string type = pile["type"].asString("steel");
                p.type = type == "steelH" ? PileType::SteelH : type == "concrete" ? PileType::Concrete : PileType::Steel;
            },
            [](Dom& pile, const Pile& p) {
                pile["type"] = p.type == PileType::SteelH ? "steelH" : p.type == PileType::Concrete ? "concrete" : "steel";
            })
        .number("diameter", &Pile::diameter)
        .number("wallThickness", &Pile::wallThickness)
        .number("depth", &Pile::depth)
        .integer("numLongitudinalRows", &Pile::numLongitudinalRows)
        .integer("countPerRow", &Pile::countPerRow)
        .number("longitudinalSpacing", &Pile::longitudinalSpacing)
        .number("lateralSpacing", &Pile::lateralSpacing)
        .integer("batter", &Pile::batter);
}

BridgePartFields<BridgeStyle::Pier> bridgePierFields()
{
    using Pier = BridgeStyle::Pier;
    using Cap = BridgeStyle::PierCap;
    using Foundation = BridgeStyle::Foundation;
    return BridgePartFields<Pier>()
        .number("spacing", &Pier::spacing)
        .number("columnWidth", &Pier::columnWidth)
        .number("columnDepth", &Pier::columnDepth)
        .flag("columnIsRound", &Pier::columnIsRound)
        .number("columnSpacing", &Pier::columnSpacing)
        .object("cap", &Pier::cap,
                BridgePartFields<Cap>()
                    .number("height", &Cap::height)
                    .number("depth", &Cap::depth)
                    .number("leftOffset", &Cap::leftOffset)
                    .number("rightOffset", &Cap::rightOffset))
        .object("foundation", &Pier::foundation,
                BridgePartFields<Foundation>()
                    .number("depth", &Foundation::depth)
                    .number("width", &Foundation::width)
                    .number("length", &Foundation::length)
                    .number("heightAboveGround", &Foundation::heightAboveGround)
                    .number("lateralOffsetFromPier", &Foundation::lateralOffsetFromPier)
                    .number("longitudinalOffsetFromPier", &Foundation::longitudinalOffsetFromPier)
                    .object("pile", &Foundation::pile, bridgePileFields()));
}

BridgePartFields<BridgeStyle::Bearing> bridgeBearingFields()
{
    using Bearing = BridgeStyle::Bearing;
    return BridgePartFields<Bearing>()
        .number("height", &Bearing::height)
        .number("width", &Bearing::width)
        .number("depth", &Bearing::depth)
        .number("leftOffset", &Bearing::leftOffset)
        .number("rightOffset", &Bearing::rightOffset)
        .number("spacing", &Bearing::spacing)
        .flag("isRound", &Bearing::isRound)
        .object("masonryPlate", &Bearing::masonryPlate, bridgePlateFields())
        .object("solePlate", &Bearing::solePlate, bridgePlateFields());
}

BridgePartFields<BridgeStyle::Abutment> bridgeAbutmentFields()
{
    using Abutment = BridgeStyle::Abutment;
    return BridgePartFields<Abutment>()
        .number("depth", &Abutment::depth)
        .number("offset", &Abutment::offset)
        .number("leftOffset", &Abutment::leftOffset)
        .number("rightOffset", &Abutment::rightOffset)
        .number("heightUnderground", &Abutment::heightUnderground)
        .number("bentDepthFront", &Abutment::bentDepthFront)
        .number("bentDepthBack", &Abutment::bentDepthBack);
}

BridgePartFields<BridgeStyle::Categories> bridgeCategoryFields()
{
    using Categories = BridgeStyle::Categories;
    return BridgePartFields<Categories>()
        .text("bottom", &Categories::deckBottom)
        .text("outer", &Categories::deckOuter)
        .text("pier", &Categories::pier)
        .text("girder", &Categories::girder)
        .text("bearing", &Categories::bearing)
        .text("masonryPlate", &Categories::masonryPlate)
        .text("solePlate", &Categories::solePlate)
        .text("abutment", &Categories::abutment)
        .text("foundation", &Categories::foundation)
        .text("pile", &Categories::pile);
}

// The bridge's own fields, after those of its transportation style.
const BridgeFields& bridgeFields()
{
    static const BridgeFields fields =
        BridgeFields()
            .object("deck", &BridgeStyle::deck,
                    BridgePartFields<BridgeStyle::Deck>().number("thickness", &BridgeStyle::Deck::thickness))
            .object("girder", &BridgeStyle::girder, bridgeGirderFields())
            .object("pier", &BridgeStyle::pier, bridgePierFields())
            .object("bearing", &BridgeStyle::bearing, bridgeBearingFields())
            .object("abutment", &BridgeStyle::abutment, bridgeAbutmentFields())
            .object("bridgeCategories", &BridgeStyle::categories, bridgeCategoryFields());
    return fields;
}

} // namespace

BridgeStyle::~BridgeStyle() = default;

void BridgeStyle::to(Dom& body) const
{
    TransportationStyle::to(body);
    bridgeFields().write(body, *this);
}

bool BridgeStyle::from(const Dom& body)
{
    if (!TransportationStyle::from(body))
        return false;
    bridgeFields().read(body, *this);
    return true;
}

} // namespace kvon
