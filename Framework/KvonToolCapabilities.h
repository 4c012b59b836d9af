#pragma once

// What the current tool of the active document view can do, asked by the
// document, the model and the policies without knowing the tool classes:
// the window installs an implementation over its views' tool managers.
//
// Main thread only.

#include <Framework/KvonInstalledService.h>

#include <functional>
#include <optional>

namespace kvon {

class KvonToolCapabilities : public KvonInstalledService<KvonToolCapabilities> {
public:
    KvonToolCapabilities() = default;
    KvonToolCapabilities(const KvonToolCapabilities&) = delete;
    KvonToolCapabilities& operator=(const KvonToolCapabilities&) = delete;
    virtual ~KvonToolCapabilities();

    // Whether the current tool edits features; nullopt when no view or tool
    // manager can tell.
    virtual std::optional<bool> editToolCurrent() const = 0;
    // Runs `work` with the current tool's navigation suspended; false, and
    // `work` not run, when the current tool does not navigate.
    virtual bool runWithNavigationSuspended(const std::function<void()>& work) const = 0;

    // "Is the edit tool current?" through the installed capabilities;
    // nullopt without them.
    static std::optional<bool> EditToolCurrent();
};

} // namespace kvon
