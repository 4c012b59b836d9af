#pragma once

// The value rules that the bridge and tunnel panels share: one function per
// quantity saying whether a value is accepted and, when it is refused, why.
// The view models' changing checks and the panels' validators call these and
// nothing else, so a rule and its message are written once.
//
// Values and limits are in the model's units (metres, percent of a length);
// messages show lengths in the active display unit.

#include <string>
#include <vector>

namespace kvon {
namespace BridgeViewModels {

struct BridgeValueCheck {
    bool accepted = true;
    std::string message; // UTF-8, empty when accepted

    explicit operator bool() const { return accepted; }
};

// Deck, bearing and material values, gaps, spacings, haunch height.
BridgeValueCheck checkNonNegative(double value);

// A box tunnel segment's section with one value typed: its walls (WallTh)
// thicker than 0 and thinner than half its outside width and height.
BridgeValueCheck checkTunnelSection(double width, double height, double wallThickness);

// A round tunnel segment's section with one value typed: a lining thicker
// than 0, its circle's centre less than its radius over the road and the
// deck (as thick as the lining) inside the circle.
BridgeValueCheck checkRoundTunnelSection(double radius, double wallThickness, double centerOffset);

// An abutment's skew from the road's normal, -89° to 89°.
BridgeValueCheck checkAbutmentSkew(double degrees);

// Exactly 0 (no diaphragm) or 0.1 m to 5 m.
BridgeValueCheck checkDiaphragmWidth(double width);

// A pier's distance from the bridge start: inside (0, length), 4 m from the
// abutment limits and 2 m from every other pier. `startAbutment` and
// `endAbutment` are the abutments' offsets from their own ends of the bridge.
BridgeValueCheck checkPierOffset(double offset, double bridgeLength, double startAbutment, double endAbutment,
                                 std::vector<double> otherPierOffsets);

// An abutment's distance in from its end of the bridge: 0 or more and 4 m
// short of its nearest support (the nearest pier, else the other abutment,
// whose own distance from its end is `otherAbutment`). `pierDistances` are
// the piers' distances from the abutment's end.
BridgeValueCheck checkAbutmentOffset(double offset, double bridgeLength, double otherAbutment,
                                     const std::vector<double>& pierDistances);

// Percent of the initial prestress, 0 to 100.
BridgeValueCheck checkInitialPrestress(double percent);

// The K7 and K8 prestress factors, 0 to 1.
BridgeValueCheck checkPrestressFactor(double factor);

// A concrete strength of 0 or more that is not below the strength at transfer.
BridgeValueCheck checkConcreteStrength(double strength, double strengthAtTransfer);

// The girders of a group, 1 to 100.
BridgeValueCheck checkNumberGirders(double count);

// A foundation's height above the ground or offset from its pier: a
// distance within 1000 m either way (below the ground and behind the pier
// are negative).
BridgeValueCheck checkFoundationPlacement(double metres);

// A foundation's offset along the bridge from its pier (at `pierOffset`
// from the bridge start): it must stay between the bridge's ends.
BridgeValueCheck checkFoundationOffset(double offset, double pierOffset, double bridgeLength);

// A slice's offset in percent of its parent's length: strictly inside 0 to
// 100, on a parent of positive finite length, and within 0.1 m of at most one
// other slice (given in percent). When `adjustedPercent` is given and the one
// near slice is closer than 0.001 m, it receives the offset moved 0.001 m
// away from that slice; otherwise it is left alone.
BridgeValueCheck checkSliceOffset(double parentLength, double percent, const std::vector<double>& otherSlicePercents,
                                  double* adjustedPercent = nullptr);

// A clearance's start or end offset. Refused when the bridge has no
// clearance, when the value is outside 0 to the bridge length or within
// 0.001 m of the current one (then with no message: nothing changes), and
// when the end would lie before the start.
BridgeValueCheck checkClearanceOffset(bool isStart, double value, double currentStart, double currentEnd,
                                      double bridgeLength, bool hasClearance);

// A length in the active display unit with its abbreviation, at the unit's
// display precision without trailing zeros ("0.1 m", "13.12 ft").
std::string displayLength(double metres);

} // namespace BridgeViewModels
} // namespace kvon
