#pragma once

// The display layers of a model: what the generated tiles are grouped by and
// what a view shows or hides as one. The ground layer (the terrain, always
// there) holds the classes draped on or forming it (terrain overlays and
// surfaces); every other feature class is a layer of its own, except point
// clouds, which are streamed from their own files. Layers are derived from the
// class catalogue, so they are the same wherever the model is opened.

#include <Oriv_Data/ClassTypes.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvon {

class Database;

class Layer {
public:
    // The ground layer's id and name; other layers have the id
    // class id + 1 and the class's database name.
    static constexpr int64_t GroundLayerID = 0;
    static const wchar_t* const GroundLayerPrefix; // L"Ground"

    Layer(int64_t id, std::wstring name, std::vector<ClassID> classIds, bool ground);

    int64_t getID() const { return m_id; }
    const std::wstring& getName() const { return m_name; }
    const std::vector<ClassID>& getClassIDs() const { return m_classIds; }
    bool isGround() const { return m_ground; }

    // Ground first, then by class id; none without a database.
    static std::vector<Layer> GetLayers(const Database* db);
    static std::optional<Layer> FindContainingLayer(const Database* db, ClassID classId);
    // The layer of the markup class (Markup::DbTableName); -1 when the model
    // has none.
    static int64_t GetMarkupLayerID(const Database* db);

private:
    int64_t m_id;
    std::wstring m_name;
    std::vector<ClassID> m_classIds;
    bool m_ground;
};

} // namespace kvon
