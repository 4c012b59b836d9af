#pragma once

// The site design standards of one named set (storage features and site
// hydrology): "<name>.clp.metadata" ("domain-sub-type": "Site") and
// "<name>.clp" in the "Standards" folder, read as the drainage sets are. The
// rule file is our JSON: one array per category ("Bioretention",
// "DrainageBasin", "SiteHydology") of slots {"slot": n, "value": number or
// text, "unit": "mm", "in", "m", "ft", "min" or "" for a ratio}.
//
// A slot is evaluated into its value and unit as written; converting is
// the caller's, since only it knows the unit it works in.

#include <map>
#include <memory>
#include <string>

namespace kvon {

class Dom;

class SiteDesignStandards {
public:
    // `ok` tells whether the set's files were read and hold `category`.
    SiteDesignStandards(const std::wstring& designStandard, const std::wstring& resourceDataFolder,
                        const std::string& category, bool& ok);
    ~SiteDesignStandards();

    // False when the slot is missing or not of that kind (a number must be finite).
    bool evaluate(int slot, double& value, std::string* unit = nullptr) const;
    bool evaluate(int slot, std::wstring& value) const;

    SiteDesignStandards(const SiteDesignStandards&) = delete;
    SiteDesignStandards& operator=(const SiteDesignStandards&) = delete;

private:
    const Dom* slot(int number) const;

    std::map<int, std::unique_ptr<Dom>> m_slots;
};

} // namespace kvon
