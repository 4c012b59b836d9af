#pragma once

// Feature part ids of road components (gradings, lanes, component parts).
// A part id packs a part kind, a value and a region type into a positive
// 64-bit number and carries the road-component flag, which marks a part id
// of a component road. Picks carry the flag; stored sub-selections drop it.
//
// Layout: bit 62 the flag, bits 56..61 the kind, bits 48..55 the region type,
// bits 0..47 the value. Ids of zero or below name no part.

#include <cstdint>
#include <string>

namespace kvon {

constexpr int64_t RoadComponentFeaturePartFlag = int64_t(1) << 62;

// The part id of (kind, value, region), with the flag set. The kind is
// kept to 6 bits, the region to 8 bits and the value to 48 bits.
int64_t encodeRoadComponentFeaturePartID(int kind, int64_t value, int region);
// Splits a part id (with or without the flag); false, with all three 0,
// for an id of zero or below.
bool decodeRoadComponentFeaturePartID(int64_t partID, int& kind, int64_t& value, int& region);
// The part id of a road-side grading (kind 1 or 2 for the two sides) named
// by a text (its zone's key) and an index: the text's MD5 as models have
// always stored it; -1 when the digest does not read as a number.
int64_t roadSideGradingFeaturePartID(int kind, const std::wstring& text, int index);
// The id without the flag; ids of zero or below are returned unchanged.
int64_t removeFlagOnRoadComponentFeaturePartID(int64_t partID);

} // namespace kvon
