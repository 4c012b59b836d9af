#pragma once

// Turns a classic street style into a component assembly body: the travel
// lanes about the centreline, then each bucket's tracks outwards, each as a
// reference to the definition of its classification.

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <string>

namespace kvon::ModelUpgrade::Version_15_0 {

class MigrateDesignRoadToComponentRoad {
public:
    // `modelPath` is a model database ("<N>.sqlite", whose styles lie in
    // "<N>.files/unversioned/content/Styles/") or a content library root.
    // `forwardLanes` and `backwardLanes` replace the street's lane counts
    // unless they are negative. With `useDefault`, a street that cannot be
    // read gives the assembly of the default street (one lane each way and
    // a sidewalk on both sides). `extra` members, when given, are copied
    // into the body. False, with `assembly` untouched, otherwise.
    static bool StreetStyleIdToAssemblyStyleDom(const std::wstring& modelPath, const std::wstring& streetStyleId,
                                                const int64_t& forwardLanes, const int64_t& backwardLanes,
                                                kvon::Dom& assembly, bool useDefault, const kvon::Dom* extra);

    // The definition a track of this classification becomes.
    static std::string DefinitionOfClassification(const std::string& classification);

    static const double LaneWidth; // 3.5 m: streets carry no lane width of their own
};

} // namespace kvon::ModelUpgrade::Version_15_0
