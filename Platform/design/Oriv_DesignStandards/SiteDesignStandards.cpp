/*
 * Loads one category of a site set into a table keyed by slot number, then answers numbers and
 * texts from it. The constructor does all the file reading; both evaluators go through the slot
 * lookup and touch no file. When construction leaves `ok` false no slot has been stored, so each
 * evaluation returns false.
 */
#include "SiteDesignStandards.h"

#include "DesignStandardFiles.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <cmath>
#include <utility>

namespace kvon {

SiteDesignStandards::SiteDesignStandards(const std::wstring& designStandard, const std::wstring& resourceDataFolder,
                                         const std::string& category, bool& ok)
{
    ok = false;
    Dom rules;
    if (!ReadDesignStandardFiles(designStandard, resourceDataFolder, "Site", "Site design standards", rules))
        return;
    const Dom& read = rules;
    if (!read.isObject() || !read.has(category) || !read[category].isArray()) {
        KVON_LOG(Log::Warning, "Site design standards " << QString::fromStdWString(designStandard)
                                                        << " have no category \"" << QString::fromStdString(category)
                                                        << "\"");
        return;
    }
    for (const Dom& entry : read[category].array()) {
        // A malformed row is skipped without failing the set, so `ok` can be true with few or no
        // slots. The kind of "value" is left for the evaluators to check.
        if (!entry.isObject() || !entry.has("slot") || !entry["slot"].isInt() || !entry.has("value"))
            continue;
        // The row is copied, since `rules` ends with the constructor. If a slot number occurs
        // twice, the later row replaces the earlier.
        m_slots[static_cast<int>(entry["slot"].asInt())] = std::make_unique<Dom>(entry);
    }
    ok = true;
}

SiteDesignStandards::~SiteDesignStandards() = default;

const Dom* SiteDesignStandards::slot(int number) const
{
    const auto it = m_slots.find(number);
    return it == m_slots.end() ? nullptr : it->second.get();
}

bool SiteDesignStandards::evaluate(int number, double& value, std::string* unit) const
{
    const Dom* entry = slot(number);
    if (!entry)
        return false;
    const Dom& found = (*entry)["value"];
    if (!found.isNumber() || !std::isfinite(found.asDouble()))
        return false;
    value = found.asDouble();
    // A row without a unit clears the caller's text, so no unit from an earlier call remains.
    if (unit)
        *unit = entry->has("unit") ? (*entry)["unit"].asString() : std::string();
    return true;
}

bool SiteDesignStandards::evaluate(int number, std::wstring& value) const
{
    const Dom* entry = slot(number);
    if (!entry || !(*entry)["value"].isString())
        return false;
    value = Utf8ToW((*entry)["value"].asString());
    return true;
}

} // namespace kvon
