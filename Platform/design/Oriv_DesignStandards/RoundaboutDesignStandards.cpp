/*
 * Turns the rule file of a roundabout set into a plain record of lengths in metres. Read checks
 * the lengths and their fit in the set's own unit and converts them last, so a record is returned
 * whole or not at all. List finds candidates by their metadata and passes each to Read, keeping
 * those it accepts. No state is kept between calls; every call reads the files again.
 */
#include "RoundaboutDesignStandards.h"

#include "DesignStandardFiles.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <cmath>

namespace kvon {

namespace {

constexpr double kRbdsFootInMetres = 0.3048;

bool rbdsLength(const Dom& group, const char* key, double& out)
{
    // A missing group, a missing key or a value of another kind becomes NAN, which the finiteness
    // test refuses. `out` is overwritten even on failure; Read then discards the whole record.
    out = group.isObject() && group.has(key) && group[key].isNumber() ? group[key].asDouble() : NAN;
    return std::isfinite(out) && out > 0.0;
}

} // namespace

std::optional<RoundaboutDesignStandard> RoundaboutDesignStandards::Read(const std::wstring& name,
                                                                        const std::wstring& resourceDataFolder)
{
    Dom rules;
    if (!ReadDesignStandardFiles(name, resourceDataFolder, "Roundabout", "Roundabout design standards", rules))
        return std::nullopt;
    RoundaboutDesignStandard set;
    set.key = name;
    set.name = rules.has("name") && rules["name"].isString() ? QString::fromStdString(rules["name"].asString()).toStdWString()
                                                             : name;
    // An absent or non-numeric culture becomes -1, which the check below refuses.
    set.unitCulture = rules.has("unit-culture") && rules["unit-culture"].isNumber() ? int(rules["unit-culture"].asDouble()) : -1;
    const Dom roundel = rules.has("roundel") ? rules["roundel"] : Dom();
    const Dom arms = rules.has("arms") ? rules["arms"] : Dom();
    const bool read = (set.unitCulture == 0 || set.unitCulture == 1)
                      && rbdsLength(roundel, "inscribed-diameter", set.inscribedDiameterM)
                      && rbdsLength(roundel, "apron-width", set.apronWidthM)
                      && rbdsLength(roundel, "island-diameter", set.islandDiameterM)
                      && rbdsLength(arms, "vertical-transition-radius", set.verticalTransitionRadiusM);
    // The apron lies on both sides of the island, so it counts twice. With an inscribed diameter
    // of 40 and an apron of 2, an island of 30 needs 34 and passes; an island of 36 needs 40 and
    // is refused, as no roadway would be left. `!read` comes first, so lengths that were not read
    // are never compared.
    if (!read || set.islandDiameterM + 2.0 * set.apronWidthM >= set.inscribedDiameterM) {
        KVON_LOG(Log::Warning, "Roundabout design standards " << QString::fromStdWString(name)
                                                              << " left out: a value is missing or does not fit");
        return std::nullopt;
    }
    // Metric values are already in metres. In an imperial set an inscribed diameter of 100 becomes
    // 30.48.
    if (set.unitCulture == 1)
        for (double* length : {&set.inscribedDiameterM, &set.apronWidthM, &set.islandDiameterM,
                               &set.verticalTransitionRadiusM})
            *length *= kRbdsFootInMetres;
    return set;
}

std::vector<RoundaboutDesignStandard> RoundaboutDesignStandards::List(const std::wstring& resourceDataFolder)
{
    std::vector<RoundaboutDesignStandard> sets;
    if (resourceDataFolder.empty())
        return sets;
    const std::wstring root = File::ConcatPaths(resourceDataFolder, L"Standards");
    const std::wstring end = L".clp.metadata";
    for (const std::wstring& file : SideFile::ListFiles(root, L"*" + end, root, true)) {
        Dom metadata;
        if (SideFile::ReadJson(File::ConcatPaths(root, file), SideFile::SettingsCap, metadata, nullptr, root, true)
                != SideFile::Status::Ok
            || !metadata.isObject() || !metadata.has("domain-sub-type")
            || metadata["domain-sub-type"].asString() != "Roundabout")
            continue; // another domain's set, or one the reader logs
        // The file name without its ending is the set's name. A set that Read refuses yields
        // nothing and the loop goes on.
        if (auto set = Read(file.substr(0, file.size() - end.size()), resourceDataFolder))
            sets.push_back(std::move(*set));
    }
    return sets;
}

} // namespace kvon
