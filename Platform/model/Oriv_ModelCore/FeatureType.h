#pragma once

namespace kvon::ModelCore {

// The kinds of model features the cache knows. Plain features of any class
// are FeatureType_None; typed features (roads, bridge and tunnel parts) come
// with their own factories.
enum FeatureType : int {
    FeatureType_None = 0,
    FeatureType_Road = 1,
    FeatureType_Bridge = 2,
    FeatureType_Tunnel = 3,
    FeatureType_Pier = 4,
    FeatureType_Foundation = 5,
    FeatureType_Abutment = 6,
    FeatureType_Deck = 7,
    FeatureType_Girder = 8,
    FeatureType_GirderGroup = 9,
    FeatureType_SliceDefinition = 10,
    FeatureType_TunnelSegment = 11,
    FeatureType_Watershed = 12,
    FeatureType_Culvert = 14,
    FeatureType_DrainageConnector = 17,
    FeatureType_Site = 19,
    FeatureType_DrainageBasin = 23,
};

} // namespace kvon::ModelCore
