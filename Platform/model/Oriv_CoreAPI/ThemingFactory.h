#pragma once

// Makes themes of the kind a configuration names.

#include <Oriv_CoreAPI/ThemeCache.h>

#include <memory>

namespace kvon {

class Database;

namespace api {

class ATheme;
struct ThemingConfig;

class ThemingFactory {
public:
    static ThemingFactory& Instance();

    // A configured theme (not yet computed), or null for an unknown kind; a
    // configuration without an identifier gets a new one.
    std::shared_ptr<ATheme> Create(const Database* db, const ThemingConfig& config);
    ThemeCache& GetCache();

private:
    ThemingFactory() = default;
    ThemeCache m_cache;
};

} // namespace api
} // namespace kvon
