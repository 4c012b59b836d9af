#include "BridgeStyle.h"

#include <Styles/StyleFields.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

void bridgeNumber(const Dom& body, const char* key, double& value)
{
    value = body[key].asDouble(value);
}

void bridgeInt(const Dom& body, const char* key, int32_t& value)
{
    // An integer member only: a number of another kind keeps the value.
    if (body[key].isInt())
        value = int32_t(body[key].asInt(value));
}

void bridgeReadPlate(const Dom& body, BridgeStyle::BearingPlate& plate)
{
    bridgeNumber(body, "height", plate.height);
    bridgeNumber(body, "width", plate.width);
    bridgeNumber(body, "depth1", plate.depth1);
    bridgeNumber(body, "depth2", plate.depth2);
}

void bridgeWritePlate(Dom& body, const BridgeStyle::BearingPlate& plate)
{
    body["height"] = plate.height;
    body["width"] = plate.width;
    body["depth1"] = plate.depth1;
    body["depth2"] = plate.depth2;
}

} // namespace

BridgeStyle::~BridgeStyle() = default;

void BridgeStyle::to(Dom& body) const
{
    TransportationStyle::to(body);
    body["deck"]["thickness"] = deck.thickness;

    Dom& g = body["girder"];
    g["numberOfGirders"] = int(girder.numberOfGirders);
    g["depthAtStart"] = girder.depthAtStart;
    g["depthAtMid"] = girder.depthAtMid;
    g["depthAtEnd"] = girder.depthAtEnd;
    g["topFlangeHeight1"] = girder.topFlangeHeight1;
    g["topFlangeHeight2"] = girder.topFlangeHeight2;
    g["bottomFlangeHeight1"] = girder.bottomFlangeHeight1;
    g["bottomFlangeHeight2"] = girder.bottomFlangeHeight2;
    g["topFlangeWidth"] = girder.topFlangeWidth;
    g["bottomFlangeWidth"] = girder.bottomFlangeWidth;
    g["webWidth"] = girder.webWidth;
    g["startLateralSpacing"] = girder.startLateralSpacing;
    g["endLateralSpacing"] = girder.endLateralSpacing;
    g["startGap"] = girder.startGap;
    g["endGap"] = girder.endGap;
    g["type"] = girder.type == GirderType::SteelPlate ? "steelPlate" : "concrete";

    Dom& p = body["pier"];
    p["spacing"] = pier.spacing;
    p["columnWidth"] = pier.columnWidth;
    p["columnDepth"] = pier.columnDepth;
    p["columnIsRound"] = pier.columnIsRound;
    p["columnSpacing"] = pier.columnSpacing;
    Dom& cap = p["cap"];
    cap["height"] = pier.cap.height;
    cap["depth"] = pier.cap.depth;
    cap["leftOffset"] = pier.cap.leftOffset;
    cap["rightOffset"] = pier.cap.rightOffset;
    const Foundation& f = pier.foundation;
    Dom& foundation = p["foundation"];
    foundation["depth"] = f.depth;
    foundation["width"] = f.width;
    foundation["length"] = f.length;
    foundation["heightAboveGround"] = f.heightAboveGround;
    foundation["lateralOffsetFromPier"] = f.lateralOffsetFromPier;
    foundation["longitudinalOffsetFromPier"] = f.longitudinalOffsetFromPier;
    Dom& pile = foundation["pile"];
    pile["type"] = f.pile.type == PileType::SteelH ? "steelH" : f.pile.type == PileType::Concrete ? "concrete" : "steel";
    pile["diameter"] = f.pile.diameter;
    pile["wallThickness"] = f.pile.wallThickness;
    pile["depth"] = f.pile.depth;
    pile["numLongitudinalRows"] = int(f.pile.numLongitudinalRows);
    pile["countPerRow"] = int(f.pile.countPerRow);
    pile["longitudinalSpacing"] = f.pile.longitudinalSpacing;
    pile["lateralSpacing"] = f.pile.lateralSpacing;
    pile["batter"] = int(f.pile.batter);

    Dom& b = body["bearing"];
    b["height"] = bearing.height;
    b["width"] = bearing.width;
    b["depth"] = bearing.depth;
    b["leftOffset"] = bearing.leftOffset;
    b["rightOffset"] = bearing.rightOffset;
    b["spacing"] = bearing.spacing;
    b["isRound"] = bearing.isRound;
    bridgeWritePlate(b["masonryPlate"], bearing.masonryPlate);
    bridgeWritePlate(b["solePlate"], bearing.solePlate);

    Dom& a = body["abutment"];
    a["depth"] = abutment.depth;
    a["offset"] = abutment.offset;
    a["leftOffset"] = abutment.leftOffset;
    a["rightOffset"] = abutment.rightOffset;
    a["heightUnderground"] = abutment.heightUnderground;
    a["bentDepthFront"] = abutment.bentDepthFront;
    a["bentDepthBack"] = abutment.bentDepthBack;

    Dom& c = body["bridgeCategories"];
    c["bottom"] = sf::utf8(categories.deckBottom);
    c["outer"] = sf::utf8(categories.deckOuter);
    c["pier"] = sf::utf8(categories.pier);
    c["girder"] = sf::utf8(categories.girder);
    c["bearing"] = sf::utf8(categories.bearing);
    c["masonryPlate"] = sf::utf8(categories.masonryPlate);
    c["solePlate"] = sf::utf8(categories.solePlate);
    c["abutment"] = sf::utf8(categories.abutment);
    c["foundation"] = sf::utf8(categories.foundation);
    c["pile"] = sf::utf8(categories.pile);
}

bool BridgeStyle::from(const Dom& body)
{
    if (!TransportationStyle::from(body))
        return false;
    bridgeNumber(body["deck"], "thickness", deck.thickness);

    const Dom& g = body["girder"];
    bridgeInt(g, "numberOfGirders", girder.numberOfGirders);
    bridgeNumber(g, "depthAtStart", girder.depthAtStart);
    bridgeNumber(g, "depthAtMid", girder.depthAtMid);
    bridgeNumber(g, "depthAtEnd", girder.depthAtEnd);
    bridgeNumber(g, "topFlangeHeight1", girder.topFlangeHeight1);
    bridgeNumber(g, "topFlangeHeight2", girder.topFlangeHeight2);
    bridgeNumber(g, "bottomFlangeHeight1", girder.bottomFlangeHeight1);
    bridgeNumber(g, "bottomFlangeHeight2", girder.bottomFlangeHeight2);
    bridgeNumber(g, "topFlangeWidth", girder.topFlangeWidth);
    bridgeNumber(g, "bottomFlangeWidth", girder.bottomFlangeWidth);
    bridgeNumber(g, "webWidth", girder.webWidth);
    bridgeNumber(g, "startLateralSpacing", girder.startLateralSpacing);
    bridgeNumber(g, "endLateralSpacing", girder.endLateralSpacing);
    bridgeNumber(g, "startGap", girder.startGap);
    bridgeNumber(g, "endGap", girder.endGap);
    girder.type = g["type"].asString("concrete") == "steelPlate" ? GirderType::SteelPlate : GirderType::Concrete;

    const Dom& p = body["pier"];
    bridgeNumber(p, "spacing", pier.spacing);
    bridgeNumber(p, "columnWidth", pier.columnWidth);
    bridgeNumber(p, "columnDepth", pier.columnDepth);
    pier.columnIsRound = p["columnIsRound"].asBool(pier.columnIsRound);
    bridgeNumber(p, "columnSpacing", pier.columnSpacing);
    const Dom& cap = p["cap"];
    bridgeNumber(cap, "height", pier.cap.height);
    bridgeNumber(cap, "depth", pier.cap.depth);
    bridgeNumber(cap, "leftOffset", pier.cap.leftOffset);
    bridgeNumber(cap, "rightOffset", pier.cap.rightOffset);
    Foundation& f = pier.foundation;
    const Dom& foundation = p["foundation"];
    bridgeNumber(foundation, "depth", f.depth);
    bridgeNumber(foundation, "width", f.width);
    bridgeNumber(foundation, "length", f.length);
    bridgeNumber(foundation, "heightAboveGround", f.heightAboveGround);
    bridgeNumber(foundation, "lateralOffsetFromPier", f.lateralOffsetFromPier);
    bridgeNumber(foundation, "longitudinalOffsetFromPier", f.longitudinalOffsetFromPier);
    const Dom& pile = foundation["pile"];
    const std::string pileType = pile["type"].asString("steel");
    f.pile.type = pileType == "steelH" ? PileType::SteelH : pileType == "concrete" ? PileType::Concrete : PileType::Steel;
    bridgeNumber(pile, "diameter", f.pile.diameter);
    bridgeNumber(pile, "wallThickness", f.pile.wallThickness);
    bridgeNumber(pile, "depth", f.pile.depth);
    bridgeInt(pile, "numLongitudinalRows", f.pile.numLongitudinalRows);
    bridgeInt(pile, "countPerRow", f.pile.countPerRow);
    bridgeNumber(pile, "longitudinalSpacing", f.pile.longitudinalSpacing);
    bridgeNumber(pile, "lateralSpacing", f.pile.lateralSpacing);
    bridgeInt(pile, "batter", f.pile.batter);

    const Dom& b = body["bearing"];
    bridgeNumber(b, "height", bearing.height);
    bridgeNumber(b, "width", bearing.width);
    bridgeNumber(b, "depth", bearing.depth);
    bridgeNumber(b, "leftOffset", bearing.leftOffset);
    bridgeNumber(b, "rightOffset", bearing.rightOffset);
    bridgeNumber(b, "spacing", bearing.spacing);
    bearing.isRound = b["isRound"].asBool(bearing.isRound);
    bridgeReadPlate(b["masonryPlate"], bearing.masonryPlate);
    bridgeReadPlate(b["solePlate"], bearing.solePlate);

    const Dom& a = body["abutment"];
    bridgeNumber(a, "depth", abutment.depth);
    bridgeNumber(a, "offset", abutment.offset);
    bridgeNumber(a, "leftOffset", abutment.leftOffset);
    bridgeNumber(a, "rightOffset", abutment.rightOffset);
    bridgeNumber(a, "heightUnderground", abutment.heightUnderground);
    bridgeNumber(a, "bentDepthFront", abutment.bentDepthFront);
    bridgeNumber(a, "bentDepthBack", abutment.bentDepthBack);

    const Dom& c = body["bridgeCategories"];
    categories.deckBottom = sf::text(c["bottom"]);
    categories.deckOuter = sf::text(c["outer"]);
    categories.pier = sf::text(c["pier"]);
    categories.girder = sf::text(c["girder"]);
    categories.bearing = sf::text(c["bearing"]);
    categories.masonryPlate = sf::text(c["masonryPlate"]);
    categories.solePlate = sf::text(c["solePlate"]);
    categories.abutment = sf::text(c["abutment"]);
    categories.foundation = sf::text(c["foundation"]);
    categories.pile = sf::text(c["pile"]);
    return true;
}

} // namespace kvon
