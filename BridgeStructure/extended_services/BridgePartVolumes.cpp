#include "BridgePartVolumes.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IStructureVolumes.h>

#include <cmath>

namespace kvon::BridgePartVolumes {

namespace {

// A positive finite number, else 0: a part missing a value gets no volume
// rather than a wrong one.
double partVolumesPositive(double value)
{
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

// Steel plate girders are designed as steel composite beams.
bool partVolumesIsSteel(const ModelCore::IBridgeModelComponent& girder)
{
    return girder.definition()["girderData"]["designType"].asInt(0) == ModelCore::BridgeModel::SC_BEAM;
}

} // namespace

double blockVolume(double length, double width, double thickness)
{
    return partVolumesPositive(length) * partVolumesPositive(width) * partVolumesPositive(thickness);
}

double columnVolume(double width, double depth, double height, bool round)
{
    const double w = partVolumesPositive(width);
    const double h = partVolumesPositive(height);
    return round ? M_PI * w * w / 4.0 * h : w * partVolumesPositive(depth) * h;
}

double girderSectionArea(const Dom& values)
{
    const auto value = [&values](const char* key) { return partVolumesPositive(values[key].asDouble(0.0)); };
    const double depth = value("Depth");
    const double top = value("TopFlangeThickness");
    const double bottom = value("BotFlangeThickness");
    const double web = depth - top - bottom;
    if (!(web > 0.0))
        return 0.0;
    return value("TopFlangeWidth") * top + value("BotFlangeWidth") * bottom + value("WebThickness") * web;
}

bool partVolumes(const ModelCore::IBridgeModelComponent& part, ModelCore::StructureVolumes& volumes)
{
    volumes.clear();
    const auto dim = [&part](const wchar_t* column) { return part.dimension(column, 0.0); };
    const Dom definition = part.definition();
    switch (part.classType()) {
    case ClassType_Deck:
        volumes.setCastInPlaceConcrete(blockVolume(dim(L"Length"), dim(L"Width"), dim(L"Thickness")));
        return true;
    case ClassType_Girder: {
        const double volume = girderSectionArea(definition["parametricValues"]) * partVolumesPositive(dim(L"Length"));
        partVolumesIsSteel(part) ? volumes.setStructuralSteel(volume) : volumes.setPrecastConcrete(volume);
        return true;
    }
    case ClassType_Pier: {
        const double column = columnVolume(definition["columnWidth"].asDouble(0.0),
                                           definition["columnDepth"].asDouble(0.0), dim(L"Height"),
                                           definition["columnRound"].asBool(true));
        const double cap = blockVolume(dim(L"CapWidth"), definition["capDepth"].asDouble(0.0),
                                       definition["capHeight"].asDouble(0.0));
        volumes.setCastInPlaceConcrete(column + cap);
        return true;
    }
    case ClassType_PierFoundation:
        volumes.setCastInPlaceConcrete(blockVolume(dim(L"Length"), dim(L"Width"), dim(L"Thickness")));
        return true;
    case ClassType_Abutment:
        volumes.setCastInPlaceConcrete(blockVolume(dim(L"Height"), dim(L"Width"), dim(L"Thickness")));
        return true;
    default:
        return false;
    }
}

} // namespace kvon::BridgePartVolumes
