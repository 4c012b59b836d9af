/*
 * Derives the layer list from the database's class catalogue on each call and stores nothing
 * between calls. GetLayers builds the list, FindContainingLayer searches a fresh copy of it, and
 * GetMarkupLayerID applies that search to the markup class.
 */
#include "Layer.h"

#include "Database.h"
#include "Markup.h"

#include <algorithm>

namespace kvon {

namespace {

bool layerIsGroundType(ClassType type)
{
    return type == ClassType_PlatformTerrainOverlay || type == ClassType_TerrainSurface;
}

} // namespace

const wchar_t* const Layer::GroundLayerPrefix = L"Ground";

Layer::Layer(int64_t id, std::wstring name, std::vector<ClassID> classIds, bool ground)
    : m_id(id), m_name(std::move(name)), m_classIds(std::move(classIds)), m_ground(ground)
{
}

std::vector<Layer> Layer::GetLayers(const Database* db)
{
    std::vector<Layer> layers;
    if (!db)
        return layers;
    std::vector<ClassID> classes = db->GetAllClassIDs();
    // Sorting fixes the order of the layers and of the classes inside the ground layer, whatever
    // order the catalogue returns.
    std::sort(classes.begin(), classes.end());

    std::vector<ClassID> ground;
    for (ClassID cls : classes)
        if (layerIsGroundType(db->GetClassType(cls)))
            ground.push_back(cls);
    // The terrain is always there, with or without classes draped on it.
    layers.emplace_back(GroundLayerID, GroundLayerPrefix, std::move(ground), true);

    for (ClassID cls : classes) {
        const ClassType type = db->GetClassType(cls);
        if (layerIsGroundType(type))
            continue;
        // The offset of 1 keeps class 0 clear of GroundLayerID, which is 0: class 0 becomes layer
        // 1, class 7 layer 8.
        layers.emplace_back(int64_t(cls) + 1, db->GetDBClassName(cls), std::vector<ClassID>{cls}, false);
    }
    return layers;
}

std::optional<Layer> Layer::FindContainingLayer(const Database* db, ClassID classId)
{
    for (Layer& layer : GetLayers(db)) {
        const auto& ids = layer.getClassIDs();
        // The list is a temporary of this call, so the match can be moved out.
        if (std::find(ids.begin(), ids.end(), classId) != ids.end())
            return std::move(layer);
    }
    return std::nullopt;
}

int64_t Layer::GetMarkupLayerID(const Database* db)
{
    if (!db)
        return -1;
    const ClassID markup = Markup::DbClassID(db);
    if (markup < 0)
        return -1;
    const std::optional<Layer> layer = FindContainingLayer(db, markup);
    return layer ? layer->getID() : -1;
}

} // namespace kvon
