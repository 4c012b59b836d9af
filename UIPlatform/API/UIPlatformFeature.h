#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kvon {
namespace uiplatform {
namespace widget {
class UIContext;
class UIObject;
} // namespace widget

namespace service {

class Command;
class UIPlatform;

// One self-contained part of the user interface, registered by name with the
// UIPlatform service, which tells it when it is loaded and unloaded. Its
// widgets hang under its root context and are addressed below
// "gui://" + name. Names are letters and "_" only (either case); a feature
// with any other name has an empty name and base URI and is never registered.
class UIPlatformFeature {
public:
    virtual ~UIPlatformFeature();
    UIPlatformFeature(const UIPlatformFeature&) = delete;
    UIPlatformFeature& operator=(const UIPlatformFeature&) = delete;

    virtual std::shared_ptr<widget::UIContext> getRoot() const = 0;

    std::string getName() const;
    std::string getBaseUri() const;

    // The command map is guarded: these may be called from any thread.
    // A command whose name is taken is dropped; the old one stays.
    void addCommand(std::shared_ptr<Command> command);
    // A new command whose trigger runs `function` (may be empty), or empty
    // when the name is taken.
    std::shared_ptr<Command> createCommand(const std::string& name, std::function<void()> function);
    std::shared_ptr<Command> getCommand(const std::string& name) const;
    void removeCommand(const std::string& name);

    // The object under the root context with exactly this address, or empty.
    std::shared_ptr<widget::UIObject> findObject(const std::string& uri) const;

protected:
    explicit UIPlatformFeature(const std::string& name);

    virtual void onLoaded() {}
    virtual void onLoadFailed() {}
    virtual void onUnloading() {}
    virtual void onUnloaded() {}
    // Before an unload the service itself starts (its own destruction).
    virtual void onWillForcedUnloaded() {}

    // Depth first, parents before children, children in container order.
    static std::shared_ptr<widget::UIObject> FindObject(const std::string& uri,
                                                        const std::shared_ptr<widget::UIObject>& start);

private:
    friend class UIPlatform;

    bool isValid() const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
