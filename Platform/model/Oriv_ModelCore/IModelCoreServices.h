#pragma once

#include <Oriv_Platform/Services/IDynamicServiceObject.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>

namespace kvon::ModelCore {

// What the model core asks of the running application: its folders, names
// and units. The application registers an implementation with the dynamic
// service manager under this interface's type; the model core fetches it
// from there and never learns the implementation. Called from worker
// threads as well as the main thread.
class IModelCoreServices : public IDynamicServiceObject {
public:
    ~IModelCoreServices() override;

    virtual std::wstring resourceDataPath() const = 0;
    virtual std::wstring appDataPath() const = 0;
    virtual std::wstring applicationVersion() const = 0;
    virtual std::wstring userSaveAsPath() const = 0;
    virtual std::wstring userDataPath() const = 0;
    virtual std::wstring localLibraryDataPath() const = 0;
    virtual UnitCulture unitCulture() const = 0;
    // Releases the per-thread managers of the calling thread.
    virtual void releaseThreadCaches() = 0;
    // Releases the per-thread managers of every thread.
    virtual void clearCaches() = 0;
};

} // namespace kvon::ModelCore
