/*
 * Builds a component assembly from a street style read from disk, or from a built-in default
 * street. The style's lane counts and bucket tracks become a flat list of references, each placed
 * by side, offset and width. One running offset per side carries the position from the lanes into
 * the tracks, so lanes must be appended first. The result is assembled in a local document and
 * handed over only at the end.
 */
#include "MigrateDesignRoadToComponentRoad.h"

#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::ModelUpgrade::Version_15_0 {

namespace {

// Gives the styles folder with a trailing slash, so an id can be appended directly: "a/b.sqlite"
// becomes "a/b.files/unversioned/content/Styles/", while "a/lib" becomes "a/lib/Styles/". The
// suffix match is case-sensitive, and a path that is nothing but ".sqlite" counts as a library
// root.
std::wstring migrateStylesRoot(const std::wstring& modelPath)
{
    const std::wstring suffix = L".sqlite";
    if (modelPath.size() > suffix.size() && modelPath.compare(modelPath.size() - suffix.size(), suffix.size(), suffix) == 0)
        return modelPath.substr(0, modelPath.size() - suffix.size()) + L".files/unversioned/content/Styles/";
    std::wstring root = modelPath;
    if (!root.empty() && root.back() != L'/')
        root += L'/';
    return root + L"Styles/";
}

// The offset is the distance from the centreline to the piece's inner edge, positive on both
// sides; the side member alone tells left from right. An empty name leaves the member out, as for
// the travel lanes.
void migrateAppend(kvon::Dom& references, const std::string& definition, const char* side, double offset,
                   double width, const std::string& name)
{
    kvon::Dom reference;
    reference["definition"] = "ComponentDefinition/" + definition;
    reference["side"] = side;
    reference["offset"] = offset;
    reference["width"] = width;
    if (!name.empty())
        reference["name"] = name;
    references.append(std::move(reference));
}

} // namespace

const double MigrateDesignRoadToComponentRoad::LaneWidth = 3.5;

// Matching is exact and case-sensitive; whatever is not listed, including an empty classification,
// becomes a lane.
std::string MigrateDesignRoadToComponentRoad::DefinitionOfClassification(const std::string& classification)
{
    if (classification == "Sidewalk")
        return "Sidewalk";
    if (classification == "Curb" || classification == "Curb Top")
        return "Curb & Gutter";
    if (classification == "Shoulder")
        return "Shoulder";
    if (classification == "Median")
        return "Sloped Median";
    if (classification == "Barrier")
        return "Barrier";
    return "Lane";
}

bool MigrateDesignRoadToComponentRoad::StreetStyleIdToAssemblyStyleDom(const std::wstring& modelPath,
                                                                       const std::wstring& streetStyleId,
                                                                       const int64_t& forwardLanes,
                                                                       const int64_t& backwardLanes,
                                                                       kvon::Dom& assembly, bool useDefault,
                                                                       const kvon::Dom* extra)
{
    kvon::Dom street;
    // The id names one file below the styles folder, nothing outside it.
    const bool plainId = !streetStyleId.empty() && streetStyleId.find(L"..") == std::wstring::npos
                         && streetStyleId.find(L'\\') == std::wstring::npos && streetStyleId.front() != L'/';
    if (plainId) {
        kvon::Dom item;
        const std::wstring root = migrateStylesRoot(modelPath);
        if (SideFile::ReadJson(root + streetStyleId + L".PraxItem", SideFile::DataCap, item, nullptr, root, true)
            == SideFile::Status::Ok)
            street = item["EmbeddedData"];
    }
    // One test covers a refused id, a failed read and a style of another type, since in the first
    // two cases the street is still an empty document.
    if (street["styleType"].asString() != "Street") {
        if (!useDefault)
            return false;
        street = kvon::Dom::FromJson(std::string(R"({"styleType":"Street","lanes":{"countForward":1,"countBackward":1},
            "buckets":{"left":{"tracks":[{"name":"Sidewalk","classification":"Sidewalk","geometry":{"width":1.5}}]},
                       "right":{"tracks":[{"name":"Sidewalk","classification":"Sidewalk","geometry":{"width":1.5}}]}}})"));
    }

    // Zero is a real override and gives no lanes on that side; only a negative argument falls back
    // to the style, and a style without a count to one lane. The overrides apply to the default
    // street too.
    const int64_t forward = forwardLanes >= 0 ? forwardLanes : street["lanes"]["countForward"].asInt(1);
    const int64_t backward = backwardLanes >= 0 ? backwardLanes : street["lanes"]["countBackward"].asInt(1);
    kvon::Dom result;
    result["styleType"] = "Component";
    kvon::Dom& references = result["references"];
    references = kvon::Dom::Array();
    double left = 0.0, right = 0.0;
    for (int64_t i = 0; i < backward; ++i, left += LaneWidth)
        migrateAppend(references, "Lane", "left", left, LaneWidth, std::string());
    for (int64_t i = 0; i < forward; ++i, right += LaneWidth)
        migrateAppend(references, "Lane", "right", right, LaneWidth, std::string());
    // Tracks are taken in list order as running outwards from the lanes. With one lane and a 1.5
    // wide sidewalk on the left, the lane sits at offset 0, the sidewalk at 3.5, and the next
    // track would start at 5.0.
    for (const char* side : {"left", "right"}) {
        double& offset = std::string(side) == "left" ? left : right;
        for (const kvon::Dom& track : street["buckets"][side]["tracks"].array()) {
            const double width = track["geometry"]["width"].asDouble(0.0);
            // Written as a negation so that NaN is skipped along with zero, negative and missing
            // widths; a skipped track leaves no gap.
            if (!(width > 0.0))
                continue;
            migrateAppend(references, DefinitionOfClassification(track["classification"].asString()), side, offset,
                          width, track["name"].asString());
            offset += width;
        }
    }
    result["decorations"] = kvon::Dom::Array();
    // Copied last, so an extra member replaces a built one of the same name, even the references.
    if (extra && extra->isObject())
        for (const kvon::Dom::Member& member : extra->objects())
            result[member.first] = member.second;
    assembly = std::move(result);
    return true;
}

} // namespace kvon::ModelUpgrade::Version_15_0
