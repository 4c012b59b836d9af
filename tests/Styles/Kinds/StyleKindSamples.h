#pragma once

// One full body of each style kind, as stored style items hold them. Fields
// whose reader falls back to a fixed value (not the current one) hold that
// value here, so a body with every number and flag of the wrong type reads
// back to the same style.

#include <Oriv_Json/Dom.h>

#include <vector>

namespace styletest {

// Integers written back as doubles are the same value.
inline kvon::Dom numbersAsDoubles(kvon::Dom value)
{
    if (value.isInt())
        return kvon::Dom(value.asDouble());
    for (kvon::Dom& element : value.array())
        element = numbersAsDoubles(element);
    for (kvon::Dom::Member& member : value.objects())
        member.second = numbersAsDoubles(member.second);
    return value;
}

struct KindSample {
    const char* name;
    const char* body;
    // Kept as given, with no fields of its own to keep.
    bool record = false;
};

inline const std::vector<KindSample>& kindSamples()
{
    static const std::vector<KindSample> samples = {
        {"Barrier", R"({"styleType":"Barrier","geometry":{"size":[0.5,1.2,0.8],"spacing":3.5},
            "materials":{"left":"Material/Concrete","right":"Material/Concrete","top":"xFF0000FF",
            "bottom":"","begin":"Material/Steel","end":"Material/Steel"}})"},
        {"Coverage", R"({"styleType":"Coverage","fillStyle":"Material/Grass","outlineStyle":"Material/Curb",
            "outlineBufferWidth":0.75})"},
        {"ProjectSite", R"({"styleType":"Area of Interest","fillStyle":"","outlineStyle":"x00FF00FF",
            "outlineBufferWidth":2.5})"},
        {"Watershed", R"({"styleType":"Watershed","fillStyle":"x0000FF80","outlineStyle":"","outlineBufferWidth":4})"},
        {"ParkingArea", R"({"styleType":"ParkingArea","fillStyle":"MaterialGroup/Parking","outlineStyle":"",
            "outlineBufferWidth":0.1})"},
        {"ParkingRow", R"({"styleType":"ParkingRow","stripeStyle":"xFFFFFFFF","stripeWidth":0.0,
            "useIslandFillStyle":true,"islandFillStyle":"Material/Grass"})"},
        {"FacadeTheme", R"({"styleType":"FacadeTheme","cells":[{"id":"W","texture":"tex/window.png",
            "geometry":"geo/window.obj","size":[1.5,2.5],"geometryTransform":[[1,0,0,0],[0,2,0,0],[0,0,1,0],[3,4,5,1]]},
            {"id":"D","texture":"tex/door.png","geometry":"","size":[1,2.2],
            "geometryTransform":[[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]]}],"preview":"preview.png"})"},
        {"Facade", R"({"styleType":"Facade","theme":"FacadeTheme/Brick","defaultMaterial":"Material/Brick",
            "layouts":[{"id":"L1","facadeArrangements":[{"id":"F1","verticalPattern":"G,U*","roofDecoration":"flat",
            "floorArrangements":[{"id":"G","pattern":"D,W*"},{"id":"U","pattern":"(W,W)~"}]}]}]})"},
        {"InstancedModel", R"({"styleType":"3D Model","uri":"models/tree.obj","anchorType":"Center3D",
            "transform":{"translation":[1,2,3],"scaling":[2,2,2],"rotation":[0,0,45]},
            "flags":{"flipYZ":true},"renderFlags":{"modelHandling":1,"lodDistance":150.5,"lodLevelCount":3,
            "customLodModels":["models/tree_lod1.obj","models/tree_lod2.obj"]}})"},
        {"MaterialGroup", R"({"styleType":"MaterialGroup","mappings":{"Sidewalk":"Material/Concrete",
            "Roadway":"Material/Asphalt","Lane Marking":"xFFFFFFFF"},"defaultMaterial":"Material/Asphalt"})"},
        {"ColourMaterial", R"({"styleType":"Material","uri":"xFF0000FF","ambient":"x10203040",
            "emissive":"x01020304","specular":"x05060708","glossiness":0.5})"},
        {"TextureMaterial", R"({"styleType":"Material","uri":"textures/asphalt.png","texParams":{"size":[2,3],
            "transform":[[1,0,0],[0,1,0],[0.5,0.25,1]],"anchor":{"position":[1,2],"rotation":30}},
            "glossiness":0.75})"},
        {"Pipeline", R"({"styleType":"Pipeline","type":"Channel","geometry":{"size":[0.6,0.4],"heightOffset":-0.2},
            "materials":{"tube":"Material/Concrete","cap":"Material/Steel"}})"},
        {"PipeConnector", R"({"styleType":"PipeConnector","type":"Rectangle","geometry":{"size":[1.2,1.2],
            "orientation":45,"capOffset":0.1},"materials":{"tube":"","cap":"Material/Steel"}})"},
        {"Railway", R"({"styleType":"Railway","type":"Tunnel","materialGroup":"MaterialGroup/Rail",
            "tunnel":{"geometry":{"height":6,"radius":4,"wallThickness":0.6,"centerOffset":0.5,"isCircular":true,
            "isHidden":false},"categories":{"top":"Top","bottom":"Bottom","inner":"Inner","outer":"Outer"}},
            "offset":1,"isMirrored":true,"defaultTransitionLength":20,"cutSlope":0.5,"useCrossGrade":false,
            "geometry":{"track":{"count":2,"spacing":4.5},"rail":{"size":[0.08,0.15],"gauge":1.435,"flush":false},
            "sleeper":{"size":[2.6,0.25,0.16],"spacing":0.6},"ballast":{"width":3.2,"rise":0.4,"run":1.5},
            "railbed":{"cess":0.3,"rise":0.6,"run":1.5,"subgrade":0.2}},
            "categories":{"rail":"Metal","sleeper":"Sleeper","ballast":"Ballast","railbed":"Railbed","crossing":"Crossing"},
            "decorations":[{"relativeToTrack":0,"instancedModel":"3D Model/Pole","geometry":{"offset":[2,0],
            "spacing":50,"spacingOffset":5},"transform":{"translation":[0,0,0],"scaling":[1,1,1],"rotation":[0,0,90]},
            "category":"Poles","tilting":true}],
            "customProfiles":[{"profileModel":"","profileFile":"profiles/wall.json","style":"Material/Concrete",
            "relativeToTrack":0,"doubleSided":false,"category":"Wall","geometry":{"offset":[3,0],"scaling":[1,2],
            "rotAngle":15,"profilePath":[]}}],"heightTransitionZone":12})"},
        {"Street", R"({"styleType":"Street","type":"Bridge","materialGroup":"MaterialGroup/Street",
            "bridge":{"geometry":{"thickness":1.2},"pylon":{"size":[2,1.5],"spacing":30,"spacingOffset":2,
            "isHidden":false},"categories":{"bottom":"Bottom","outer":"Outer","pylon":"Pylon"}},
            "offset":0,"isMirrored":false,"defaultTransitionLength":-1,"fillSlope":0.25,"bufferWidth":12,
            "useSlopeGrading":true,
            "buckets":{"left":{"tracks":[{"name":"Sidewalk","classification":"Sidewalk","geometry":{"width":2,
            "innerHeightOffset":0.15,"outerHeightOffset":0.15},"categories":{"top":"Sidewalk","cap":"Curb",
            "inner":"Curb","outer":"Curb"}}],"decorations":[],"customProfiles":[],"heightTransitionZone":1.5},
            "median":{"tracks":[],"decorations":[{"relativeToTrack":0,"instancedModel":"3D Model/Tree",
            "geometry":{"offset":[0,0],"spacing":12,"spacingOffset":0},"transform":{"translation":[0,0,0],
            "scaling":[1,1,1],"rotation":[0,0,0]},"category":"","tilting":false}],"customProfiles":[],
            "heightTransitionZone":0},
            "right":{"tracks":[{"name":"Roadway","classification":"Roadway","geometry":{"width":3.5,
            "innerHeightOffset":0,"outerHeightOffset":0},"categories":{"top":"Roadway","cap":"","inner":"",
            "outer":""}}],"decorations":[],"customProfiles":[{"profileModel":"m","profileFile":"f",
            "style":"Material/Colors/White","relativeToTrack":0,"doubleSided":false,"category":"Rail",
            "geometry":{"offset":[0.5,1],"scaling":[1,1],"rotAngle":0,"profilePath":[]}}],"heightTransitionZone":2}},
            "lanes":{"countForward":2,"countBackward":1,"showMarkings":false},
            "categories":{"crossing":"Crossing","laneMakring":"Lane Marking","outerMaterial":"Grass"},
            "isSymmetric":false,"componentStyle":"Component/TwoLane"})"},
        {"WaterArea", R"({"styleType":"WaterArea","geometry":{"bufferWidth":2,"bankWidth":1.5,"waterLevelOffset":-0.3,
            "aboveGround":true},"materials":{"surface":"Material/Water","bank":"Material/Gravel"}})"},
        {"Bridge", R"({"styleType":"Bridge","type":"Normal","materialGroup":"MaterialGroup/Bridge","offset":0,
            "isMirrored":false,"defaultTransitionLength":-1,"deck":{"thickness":0.4},
            "girder":{"numberOfGirders":5,"depthAtStart":0.6,"depthAtMid":0.9,"depthAtEnd":0.6,
            "topFlangeHeight1":0.2,"topFlangeHeight2":0.1,"bottomFlangeHeight1":0.3,"bottomFlangeHeight2":0.2,
            "topFlangeWidth":1,"bottomFlangeWidth":0.9,"webWidth":0.2,"startLateralSpacing":2,"endLateralSpacing":2.5,
            "startGap":0.1,"endGap":0.2,"type":"steelPlate"},
            "pier":{"spacing":40,"columnWidth":1.5,"columnDepth":1.8,"columnIsRound":false,"columnSpacing":5,
            "cap":{"height":1.5,"depth":2,"leftOffset":0.5,"rightOffset":0.25},"foundation":{"depth":3,"width":8,
            "length":4,"heightAboveGround":0.5,"lateralOffsetFromPier":0.1,"longitudinalOffsetFromPier":0.2,
            "pile":{"type":"concrete","diameter":0.5,"wallThickness":0.05,"depth":12,"numLongitudinalRows":2,
            "countPerRow":4,"longitudinalSpacing":1.5,"lateralSpacing":1.75,"batter":3}}},
            "bearing":{"height":0.2,"width":0.6,"depth":0.4,"leftOffset":0.1,"rightOffset":0.1,"spacing":1,
            "isRound":true,"masonryPlate":{"height":0.05,"width":0.7,"depth1":0.3,"depth2":0.35},
            "solePlate":{"height":0.04,"width":0.65,"depth1":0.2,"depth2":0.22}},
            "abutment":{"depth":5,"offset":0.5,"leftOffset":0.2,"rightOffset":0.3,"heightUnderground":6,
            "bentDepthFront":1.2,"bentDepthBack":1.1},
            "bridgeCategories":{"bottom":"DeckBottom","outer":"DeckOuter","pier":"Pier","girder":"Girder",
            "bearing":"Bearing","masonryPlate":"BearingPlate","solePlate":"BearingPlate","abutment":"Abutment",
            "foundation":"PierFoundation","pile":"PierPile"}})"},
        {"Culvert", R"({"styleType":"Culvert","geometry":{"size":[1.2,0.9]},"materials":{"endcap":"Material/Concrete",
            "surface":"Material/Steel"},"familyId":"family-17"})"},
        {"Grading", R"({"styleType":"Grading","method":{"type":0,"width":7.5},"material":{"cutMaterial":"Material/Dirt",
            "fillMaterial":"MaterialGroup/Fill"}})"},
        {"DrainageBasin", R"({"styleType":"DrainageBasin","geometry":{"bufferWidth":1,"bankWidth":0,
            "waterLevelOffset":-0.5,"aboveGround":false},"materials":{"surface":"Material/Water","bank":"",
            "bottom":"Material/Gravel"}})"},
        {"LinearFeature", R"({"styleType":"LinearFeature","lineType":"Top of curb","geometry":{"width":0.15,
            "heightOffset":0.02},"materials":{"tube":"xFFFFFFFF","cap":"Material/Paint"},"featureCode":"TC"})"},
        // Kept as records: every member comes back as it was.
        {"Component", R"({"styleType":"Component","references":[{"definition":"ComponentDefinition/Lane",
            "id":7,"offset":3.5}],"extra":{"flag":true}})", true},
        {"ComponentDefinition", R"({"styleType":"ComponentDefinition","material":"Material/Asphalt",
            "coordinates":[[0,0],[3.5,0]]})", true},
        {"ParametricModels", R"({"styleType":"Parametric Models","name":"Bench","partFamilyId":"fam-1",
            "contentDomain":"DecorationStructure","revision":1})", true},
    };
    return samples;
}

} // namespace styletest
