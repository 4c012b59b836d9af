/*
 * Turns a stored street style into a component assembly style through the model upgrade's street
 * migration. The library root is first made into the path that the migration is given, and the
 * body it fills is loaded into a new style. If either step fails and a default is wanted, the
 * cache's default assembly style is copied instead.
 */
#include "StreetStyleAssemblyStyleConverter.h"

#include "ComponentModelStyles.h"
#include "StyleCache.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ModelUpgrade/MigrateDesignRoadToComponentRoad.h>

namespace kvon::ComponentModel {

std::unique_ptr<AssemblyStyle> StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(
    StyleCache& cache, const std::wstring& streetStyleId, int64_t forwardLanes, int64_t backwardLanes, bool useDefault,
    Dom* extra)
{
    std::wstring path = cache.library() ? cache.library()->libraryRoot() : std::wstring();
    // A library inside a model's files folder stands for the model's database.
    const std::wstring files = L".files/unver/Content/";
    const size_t at = path.rfind(files);
    // The cut is at the last match: "/m/Town.files/unver/Content/" becomes "/m/Town.sqlite". A
    // root without that part is passed on unchanged.
    if (at != std::wstring::npos)
        path = path.substr(0, at) + L".sqlite";

    std::unique_ptr<AssemblyStyle> result;
    Dom body;
    if (ModelUpgrade::Version_15_0::MigrateDesignRoadToComponentRoad::StreetStyleIdToAssemblyStyleDom(
            path, streetStyleId, forwardLanes, backwardLanes, body, useDefault, extra)) {
        result = std::make_unique<AssemblyStyle>();
        // A body that cannot be read counts as no result, which lets the default below take over.
        if (!result->from(body))
            result.reset();
    }
    if (!result && useDefault) {
        if (const auto* fallback = dynamic_cast<const AssemblyStyle*>(cache.getStyle(std::wstring(), AssemblyStyle::GetType(), true))) {
            // The cached style is const and must stay as it is, so the caller gets its own copy,
            // made by writing the style out and reading it back.
            Dom written;
            fallback->to(written);
            result = std::make_unique<AssemblyStyle>();
            if (!result->from(written))
                result.reset();
        }
    }
    return result;
}

} // namespace kvon::ComponentModel
