#pragma once

#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <string>

namespace kvon {
class Database;
}

namespace kvon::ModelCore {

// What the site-design code asks of the running application, and whether
// site design is offered at all. Registered under this interface's type;
// absent when nobody registered it. Main thread only.
class ISiteDesignFrameworkService : public IDynamicServiceObject {
public:
    ~ISiteDesignFrameworkService() override;

    virtual std::wstring translate(const char* context, const char* sourceText) const = 0;
    // The database is not looked at; callers pass the model's or null.
    virtual bool isSiteDesignEnabled(Database* database) const = 0;
    // The user setting as a bool; false when absent.
    virtual bool boolSetting(const char* key) const = 0;
    // The user setting as UTF-8 text; empty when absent.
    virtual std::string stringSetting(const char* key) const = 0;
};

} // namespace kvon::ModelCore
