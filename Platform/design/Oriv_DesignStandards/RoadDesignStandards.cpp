/*
 * Loads a named road set from its metadata and rule files, checks it table by table, and answers
 * function and speed lookups from the result. Creation fills one object step by step and hands it
 * out only when every table has passed; the first failure logs a reason and drops it. Listing runs
 * each road candidate through that same creation, so a set it names has loaded in full. The
 * lookups rely on the ascending order that creation gives to the lane and speed tables.
 */
#include "RoadDesignStandards.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

const wchar_t kRdsFolder[] = L"Standards";
const wchar_t kRdsMetadataEnd[] = L".clp.metadata";
const wchar_t kRdsRulesEnd[] = L".clp";

std::wstring rdsWide(const std::string& utf8)
{
    return QString::fromStdString(utf8).toStdWString();
}

std::wstring rdsFolder(const std::wstring& resourceDataFolder)
{
    return File::ConcatPaths(resourceDataFolder, kRdsFolder);
}

// The metadata as read; false with the reason when it cannot be read.
bool rdsReadJson(const std::wstring& path, const std::wstring& root, Dom& value, std::string& reason)
{
    const SideFile::Status status = SideFile::ReadJson(path, SideFile::SettingsCap, value, &reason, root, true);
    // A missing file gets its wording here; for other failures the text is whatever ReadJson put
    // into `reason`.
    if (status == SideFile::Status::Missing)
        reason = "it is missing";
    return status == SideFile::Status::Ok;
}

// The match is exact, so "road" in small letters does not count. The type is tested before the
// text is read.
bool rdsIsRoad(const Dom& metadata)
{
    return metadata.isObject() && metadata.has("domain-sub-type") && metadata["domain-sub-type"].isString()
           && metadata["domain-sub-type"].asString() == "Road";
}

// `min` is inclusive. Callers pass 1.0e-9 where the value must be positive and 0.0 where zero is
// allowed. On failure `out` keeps its value and `reason` names the key.
bool rdsNumber(const Dom& row, const char* key, double min, double& out, std::string& reason)
{
    // An absent key or a value of another kind becomes NaN, so the single finiteness test below
    // covers those cases together with a NaN or infinite number.
    const double value = row.has(key) && row[key].isNumber() ? row[key].asDouble() : std::nan("");
    if (!std::isfinite(value) || value < min) {
        reason = std::string("\"") + key + "\" is missing or out of range";
        return false;
    }
    out = value;
    return true;
}

} // namespace

std::shared_ptr<RoadDesignStandards> RoadDesignStandards::CreateRoadDesignStandards(
    const std::wstring& name, const std::wstring& resourceDataFolder, bool& ok)
{
    // Cleared first, so that each early return below reports failure without setting it again.
    ok = false;
    // The name becomes part of two paths, so it is checked before they are built. This refusal is
    // not logged, unlike the later ones.
    if (!SideFile::IsSafeName(name) || resourceDataFolder.empty())
        return nullptr;
    const std::wstring root = rdsFolder(resourceDataFolder);
    const std::wstring metadataPath = File::ConcatPaths(root, name + kRdsMetadataEnd);
    const std::wstring rulesPath = File::ConcatPaths(root, name + kRdsRulesEnd);
    // Returns nullptr so that a failed check can log and leave in one statement; the null converts
    // to the empty shared_ptr of the return type.
    const auto refuse = [](const std::wstring& path, const std::string& reason) {
        KVON_LOG(Log::Warning, "Road design standards " << QString::fromStdWString(path) << " left out: " << reason);
        return nullptr;
    };

    Dom metadata;
    std::string reason;
    if (!rdsReadJson(metadataPath, root, metadata, reason))
        return refuse(metadataPath, reason);
    if (!rdsIsRoad(metadata))
        return refuse(metadataPath, "its \"domain-sub-type\" is not \"Road\"");
    Dom read;
    if (!rdsReadJson(rulesPath, root, read, reason))
        return refuse(rulesPath, reason);
    const Dom& rules = read; // looked up, never grown by a missing key
    if (!rules.isObject())
        return refuse(rulesPath, "it holds no object");

    // The constructor is private, which make_shared could not reach, hence the plain `new`. From
    // here on a refusal also releases the partly filled set.
    std::shared_ptr<RoadDesignStandards> set(new RoadDesignStandards);
    set->m_name = name;
    const Dom& culture = rules["unit-culture"];
    if (!rules.has("unit-culture") || !culture.isInt() || (culture.asInt() != 0 && culture.asInt() != 1))
        return refuse(rulesPath, "\"unit-culture\" is neither 0 nor 1");
    set->m_unitCulture = static_cast<int>(culture.asInt());

    // Read before the lane table, whose entries are checked against these names. At least one
    // function is required, which gives defaultRoadFunction its fallback.
    const Dom& functions = rules["functions"];
    if (!rules.has("functions") || !functions.isArray() || functions.size() == 0)
        return refuse(rulesPath, "\"functions\" lists no function");
    for (size_t i = 0; i < functions.size(); ++i) {
        const Dom& row = functions[i];
        RoadFunctionStandard function;
        if (!row.isObject() || !row.has("name") || !row["name"].isString() || row["name"].asString().empty())
            return refuse(rulesPath, "a function has no name");
        function.name = rdsWide(row["name"].asString());
        if (!rdsNumber(row, "default-speed", 1.0e-9, function.defaultSpeed, reason))
            return refuse(rulesPath, reason);
        set->m_functions.push_back(function);
    }

    const Dom& byLanes = rules["default-function-by-lanes"];
    if (rules.has("default-function-by-lanes") && !byLanes.isArray())
        return refuse(rulesPath, "\"default-function-by-lanes\" is no list");
    // The table is optional; without the key the condition is false at once and the loop body
    // never runs.
    for (size_t i = 0; rules.has("default-function-by-lanes") && i < byLanes.size(); ++i) {
        const Dom& row = byLanes[i];
        // The limits of 1 and 1000 also keep the later cast to int within range.
        if (!row.isObject() || !row.has("lanes") || !row["lanes"].isInt() || row["lanes"].asInt() < 1
            || row["lanes"].asInt() > 1000 || !row.has("function") || !row["function"].isString())
            return refuse(rulesPath, "a default function by lanes has no lane count or function");
        const std::wstring function = rdsWide(row["function"].asString());
        if (std::none_of(set->m_functions.begin(), set->m_functions.end(),
                         [&](const RoadFunctionStandard& f) { return f.name == function; }))
            return refuse(rulesPath, "a default function by lanes names no listed function");
        set->m_defaultByLanes.emplace_back(static_cast<int>(row["lanes"].asInt()), function);
    }
    // Stable, so entries with the same lane count stay in file order. defaultRoadFunction takes
    // the last one that fits, so of two entries for 4 lanes the later in the file wins.
    std::stable_sort(set->m_defaultByLanes.begin(), set->m_defaultByLanes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const Dom& speeds = rules["design-speeds"];
    if (!rules.has("design-speeds") || !speeds.isArray() || speeds.size() == 0)
        return refuse(rulesPath, "\"design-speeds\" lists no speed");
    for (size_t i = 0; i < speeds.size(); ++i) {
        const Dom& row = speeds[i];
        RoadSpeedStandard speed;
        if (!row.isObject())
            return refuse(rulesPath, "a design speed is no object");
        // The chain stops at the first bad value, so `reason` names that key. Speed and both radii
        // must be positive; spirals, superelevation and runoff may be zero.
        if (!rdsNumber(row, "speed", 1.0e-9, speed.speed, reason)
            || !rdsNumber(row, "default-radius", 1.0e-9, speed.defaultRadius, reason)
            || !rdsNumber(row, "minimum-radius", 1.0e-9, speed.minimumRadius, reason)
            || !rdsNumber(row, "spiral-in", 0.0, speed.spiralIn, reason)
            || !rdsNumber(row, "spiral-out", 0.0, speed.spiralOut, reason)
            || !rdsNumber(row, "max-superelevation", 0.0, speed.maxSuperelevation, reason)
            || !rdsNumber(row, "runoff-length", 0.0, speed.runoffLength, reason))
            return refuse(rulesPath, reason);
        // Optional: a set without it checks no grades.
        if (row.has("maximum-grade")
            && (!rdsNumber(row, "maximum-grade", 1.0e-9, speed.maximumGrade, reason) || speed.maximumGrade >= 1.0))
            return refuse(rulesPath, "a design speed's \"maximum-grade\" is not a fraction above 0 and below 1");
        // Equal radii pass: a default of 200 with a minimum of 200 is accepted, while a minimum of
        // 201 is refused.
        if (speed.minimumRadius > speed.defaultRadius || speed.maxSuperelevation >= 1.0)
            return refuse(rulesPath, "a design speed's minimum radius lies above its default or its "
                                     "superelevation is not below 1");
        set->m_speeds.push_back(speed);
    }
    std::sort(set->m_speeds.begin(), set->m_speeds.end(),
              [](const RoadSpeedStandard& a, const RoadSpeedStandard& b) { return a.speed < b.speed; });
    // Sorting has put equal speeds side by side, so comparing neighbours finds every duplicate. It
    // also means that the order among equal rows, which std::sort leaves open, never matters.
    for (size_t i = 1; i < set->m_speeds.size(); ++i)
        if (set->m_speeds[i].speed == set->m_speeds[i - 1].speed)
            return refuse(rulesPath, "a design speed is listed twice");

    const Dom& sight = rules["sight-distance"];
    if (rules.has("sight-distance")) {
        RoadSightStandard& heights = set->m_sight;
        // Eye and headlight heights must be above zero, while the object heights and the beam
        // angle may be zero.
        if (!sight.isObject() || !rdsNumber(sight, "eye-height", 1.0e-9, heights.eyeHeight, reason)
            || !rdsNumber(sight, "object-height", 0.0, heights.objectHeight, reason)
            || !rdsNumber(sight, "passing-object-height", 0.0, heights.passingObjectHeight, reason)
            || !rdsNumber(sight, "headlight-height", 1.0e-9, heights.headlightHeight, reason)
            || !rdsNumber(sight, "headlight-beam-angle", 0.0, heights.headlightBeamAngle, reason))
            return refuse(rulesPath, sight.isObject() ? reason : std::string("\"sight-distance\" is no object"));
        if (heights.headlightBeamAngle >= 90.0)
            return refuse(rulesPath, "the headlight beam angle is not below 90 degrees");
        // Feet in an imperial set.
        const double metres = set->m_unitCulture == 1 ? 0.3048 : 1.0;
        // Only the four heights are converted; the beam angle is in degrees and stays as read. An
        // eye height of 3.5 in an imperial set becomes 3.5 * 0.3048 = 1.0668. The radii and
        // lengths of the speed table remain in the set's own unit.
        for (double* height : {&heights.eyeHeight, &heights.objectHeight, &heights.passingObjectHeight,
                               &heights.headlightHeight})
            *height *= metres;
        set->m_hasSight = true;
    }

    // Set only here, after the last check, so `ok` is true exactly when a set is returned.
    ok = true;
    return set;
}

std::vector<RoadDesignStandards::Listed> RoadDesignStandards::ListRoadDesignStandards(
    const std::wstring& resourceDataFolder)
{
    std::vector<Listed> listed;
    if (resourceDataFolder.empty())
        return listed;
    const std::wstring root = rdsFolder(resourceDataFolder);
    const std::wstring end = kRdsMetadataEnd;
    for (const std::wstring& file : SideFile::ListFiles(root, L"*" + end, root, true)) {
        const std::wstring path = File::ConcatPaths(root, file);
        Dom metadata;
        std::string reason;
        if (!rdsReadJson(path, root, metadata, reason)) {
            KVON_LOG(Log::Warning, "Design standards " << QString::fromStdWString(path) << " left out: " << reason);
            continue;
        }
        // A set for another domain is normal in this shared folder, so it is logged as information
        // and not as a warning.
        if (!rdsIsRoad(metadata)) {
            KVON_LOG(Log::Info, "Design standards " << QString::fromStdWString(path) << " are not for roads");
            continue;
        }
        bool ok = false;
        // Cutting the 13 characters of the ending turns "City.clp.metadata" into "City", the name
        // that creation expects.
        const std::wstring name = file.substr(0, file.size() - end.size());
        // The whole set is built just to prove that it loads and to learn its culture, then
        // released at the end of the pass. A failure has already logged its reason, so nothing
        // more is logged here.
        const std::shared_ptr<RoadDesignStandards> set = CreateRoadDesignStandards(name, resourceDataFolder, ok);
        int culture = 0;
        if (set && ok && set->getUnitCulture(culture))
            listed.push_back({name, culture});
    }
    return listed;
}

bool RoadDesignStandards::getUnitCulture(int& culture) const
{
    // The member starts at -1, and creation replaces it with 0 or 1.
    if (m_unitCulture < 0)
        return false;
    culture = m_unitCulture;
    return true;
}

std::wstring RoadDesignStandards::defaultRoadFunction(int lanesForward, int lanesBackward) const
{
    // Negative counts are taken as 0, and the sum is made in long long so that two large int
    // values cannot overflow.
    const long long lanes = static_cast<long long>(std::max(lanesForward, 0)) + std::max(lanesBackward, 0);
    std::wstring chosen = m_functions.empty() ? std::wstring() : m_functions.front().name;
    // There is no early exit: the entries ascend by lanes, so the last one that fits has the most
    // lanes. With entries for 2 and 4 lanes, a total of 3 takes the entry for 2, a total of 5 the
    // entry for 4, and a total of 1 keeps the first function.
    for (const auto& entry : m_defaultByLanes)
        if (entry.first <= lanes)
            chosen = entry.second;
    return chosen;
}

double RoadDesignStandards::defaultDesignSpeed(const std::wstring& function, int lanesForward, int lanesBackward,
                                               double factor) const
{
    // Finds a function by exact name and points into m_functions; an empty name finds nothing.
    const auto of = [this](const std::wstring& name) -> const RoadFunctionStandard* {
        for (const RoadFunctionStandard& f : m_functions)
            if (!name.empty() && f.name == name)
                return &f;
        return nullptr;
    };
    const RoadFunctionStandard* chosen = of(function);
    // A name the set does not list is treated like an empty one and falls back to the lane
    // default.
    if (!chosen)
        chosen = of(defaultRoadFunction(lanesForward, lanesBackward));
    // A default speed of 50 with a factor of 1.2 gives 60, in the set's own speed unit.
    return chosen ? chosen->defaultSpeed * factor : 0.0;
}

// The result points into m_speeds, so it must not be used after the set is gone.
const RoadSpeedStandard* RoadDesignStandards::speedStandard(double speed) const
{
    if (m_speeds.empty())
        return nullptr;
    // The rows ascend, so the first one at or above `speed` is also the nearest. With rows 30, 50
    // and 70, a speed of 50 takes row 50, 51 takes row 70, and 90 runs past the loop to the last
    // row, 70.
    for (const RoadSpeedStandard& row : m_speeds)
        if (row.speed >= speed)
            return &row;
    return &m_speeds.back();
}

} // namespace kvon
