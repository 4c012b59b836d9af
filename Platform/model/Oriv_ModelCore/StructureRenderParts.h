#pragma once

// The render parts a structure part keeps in its "Definition" under
// "renderParts" ([{"name", "volumeType", "materials": [{"name", "texture",
// "style"}]}]). Every change is written back to the part's definition at
// once, pending until the part's update. Render parts and materials handed
// out stand for their place in the list: dropping all leaves them stale.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon::ModelCore {

class IStructurePart;
class IStructureComponentRenderPart;

class StructureRenderParts {
public:
    explicit StructureRenderParts(IStructurePart& part);
    ~StructureRenderParts();

    void removeAll();
    // A new render part of that name at the end, volume type -1, no materials.
    std::shared_ptr<IStructureComponentRenderPart> create(const std::wstring& name);
    // By name (the first of a name where two share one); unnamed ones are left out.
    std::map<std::wstring, std::shared_ptr<IStructureComponentRenderPart>> renderParts() const;
    // In the order the part keeps them.
    std::vector<std::shared_ptr<IStructureComponentRenderPart>> inOrder() const;

    struct Store;

private:
    std::shared_ptr<Store> m_store;
};

} // namespace kvon::ModelCore
