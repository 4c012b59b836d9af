#pragma once

#include <Oriv_Data/ClassTypes.h>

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
    FeatureType_DrainagePipeline = 16,
    FeatureType_DrainageConnector = 17,
    FeatureType_DrainageEndStructure = 18,
    FeatureType_Site = 19,
    FeatureType_DrainageBasin = 23,
};

// The class type whose rows are features of a structure or drainage type,
// and back; -1 and FeatureType_None where there is none (slice definitions
// are kept inside their girders, not as rows).
constexpr ClassType StructureClassType(FeatureType type)
{
    switch (type) {
    case FeatureType_Bridge: return ClassType_Bridge;
    case FeatureType_Tunnel: return ClassType_Tunnel;
    case FeatureType_Pier: return ClassType_Pier;
    case FeatureType_Foundation: return ClassType_PierFoundation;
    case FeatureType_Abutment: return ClassType_Abutment;
    case FeatureType_Deck: return ClassType_Deck;
    case FeatureType_Girder: return ClassType_Girder;
    case FeatureType_GirderGroup: return ClassType_GirderGroup;
    case FeatureType_TunnelSegment: return ClassType_TunnelComponent;
    case FeatureType_DrainagePipeline: return ClassType_Pipeline;
    case FeatureType_DrainageConnector: return ClassType_PipeConnector;
    case FeatureType_DrainageEndStructure: return ClassType_DrainageEndStructure;
    default: return -1;
    }
}

constexpr FeatureType StructureFeatureType(ClassType type)
{
    for (const FeatureType t : {FeatureType_Bridge, FeatureType_Tunnel, FeatureType_Pier, FeatureType_Foundation,
                                FeatureType_Abutment, FeatureType_Deck, FeatureType_Girder, FeatureType_GirderGroup,
                                FeatureType_TunnelSegment, FeatureType_DrainagePipeline,
                                FeatureType_DrainageConnector, FeatureType_DrainageEndStructure})
        if (StructureClassType(t) == type)
            return t;
    return FeatureType_None;
}

// The class type whose rows are the features of a type: a structure's, a
// watershed's, a project site's or a drainage basin's (bioretention areas
// are drainage basins too); -1 where there is none.
constexpr ClassType FeatureClassType(FeatureType type)
{
    switch (type) {
    case FeatureType_Watershed: return ClassType_Watershed;
    case FeatureType_Site: return ClassType_ProjectSite;
    case FeatureType_DrainageBasin: return ClassType_DrainageBasin;
    default: return StructureClassType(type);
    }
}

namespace FeatureFactory {

// The typed feature the cache makes of a class type's rows: a design road of
// its constrained definition, a structure, watershed, site, culvert or
// drainage basin; FeatureType_None where the cache keeps plain features.
constexpr FeatureType ClassTypeToFeatureType(ClassType type)
{
    switch (type) {
    case ClassType_ConstrainedDefinition: return FeatureType_Road;
    case ClassType_Watershed: return FeatureType_Watershed;
    case ClassType_ProjectSite: return FeatureType_Site;
    case ClassType_DrainageBasin: return FeatureType_DrainageBasin;
    case ClassType_Culvert: return FeatureType_Culvert;
    default: return StructureFeatureType(type);
    }
}

} // namespace FeatureFactory

} // namespace kvon::ModelCore
