#pragma once

// Choosing the styles of bridges made along roads, from the recently used
// bridge and bridge-road styles (asking the user when allowed), and showing
// the clearance envelope of a refreshed bridge. A run without dialogs is
// never asked: there a question counts as cancelled. Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {

struct BridgeStyle;
struct StreetStyle;

class BridgeDrawUtilities {
public:
    // Recently used list keys, and how long each list is kept.
    static const char* const BridgeStylesMruKey;     // "Mru.BridgeDrawStyles.BridgeDrawTool"
    static const char* const BridgeRoadStylesMruKey; // "Mru.BridgeDrawStyles.BridgeRoadDrawTool"
    static constexpr unsigned int MruLength = 10;
    // Stale names dropped from the bridge-style list before the user is asked.
    static constexpr int MaxStaleBridgeStyles = 20;

    // The bridge style named, else the first recently used one that still
    // exists (names that no longer do leave the list), else the one the user
    // picks. False, with `name` empty and `style` null, when none is had.
    static bool FindDefaultBridgeStyle(std::wstring& name, const BridgeStyle*& style);

    // The street style of the road on a bridge: the one named, else the first
    // recently used one, when it has the reference road style's lane counts
    // (0 and 0 without a reference); else the first recently used style with
    // those counts. The user is asked when `mayAsk` is set and nothing was
    // found, or always when `forceChoice` is set too.
    static bool FindDefaultBridgeRoadStyle(std::wstring& name, const StreetStyle*& style,
                                           const std::wstring& referenceRoadStyle, bool forceChoice, bool mayAsk);

    // Shows the clearance envelope again for the first listed feature that
    // is the one shown; hides it when none is (or the list is empty).
    static void RefreshClearanceEnvelope(int64_t modelId, const std::vector<ClassFeatureID>& features);

    BridgeDrawUtilities() = delete;
};

} // namespace kvon
