#pragma once

// The one instance of a framework service that the window installs (the
// progress reporter, the busy indicator, the current tool's capabilities),
// so that the document and the model can use it without reaching up into
// the UI. Without one installed (no window, most tests) callers go on
// without it.
//
// Main thread only.

#include <memory>

namespace kvon {

template <class Service>
class KvonInstalledService {
public:
    // A null service uninstalls.
    static void Install(std::shared_ptr<Service> service) { slot() = std::move(service); }
    static Service* Installed() { return slot().get(); }
    // Keeps the installed service alive for a caller that outlives an uninstall.
    static std::shared_ptr<Service> InstalledShared() { return slot(); }
    // Uninstalls `service` when it is still the installed one.
    static void Uninstall(const Service* service)
    {
        if (slot().get() == service)
            slot().reset();
    }

private:
    static std::shared_ptr<Service>& slot()
    {
        static std::shared_ptr<Service> installed;
        return installed;
    }
};

} // namespace kvon
