#pragma once

// Terrain operations (gradings, cut-outs) that the model core files on
// behalf of bridges and their parts, through the running application (the
// bridge services make the provider). Each operation is filed under its
// owner and outlives the provider.

#include <Oriv_Platform/ObjectInfo.h>

#include <memory>
#include <string>

namespace kvon {
class Dom;
class GeometryBuffer;
} // namespace kvon

namespace kvon::ModelCore {

class IBridgeGradingProvider {
public:
    virtual ~IBridgeGradingProvider();

    // The owner's operations (only the one of that name when it is given)
    // are removed; false when the terrain could not be changed.
    virtual bool removeTerrainOperations(const ObjectInfo& owner, const std::wstring& name) = 0;
    // Grades the terrain onto the footprint as the grading description
    // (GradingData's JSON body) says; the new operation's name, or empty
    // when the description is not a usable grading or nothing was filed.
    virtual std::wstring addGrading(const ObjectInfo& owner, const std::shared_ptr<GeometryBuffer>& geometry,
                                    const Dom& description, const std::wstring& text1, const std::wstring& text2,
                                    const std::wstring& text3) = 0;
    // Takes the terrain away inside the footprint; the new operation's
    // name, or empty when nothing was filed.
    virtual std::wstring addCutOut(const ObjectInfo& owner, const std::shared_ptr<GeometryBuffer>& geometry,
                                   const std::wstring& text) = 0;
};

} // namespace kvon::ModelCore
