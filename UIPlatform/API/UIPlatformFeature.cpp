/*
 * Keeps a feature's name, base address and commands, and looks up UI objects by address. The name
 * is checked once in the constructor and the base address is made from it then; neither changes
 * later. Commands live in a map under one mutex, which is not held while a function is connected
 * or a removed command is released. Object lookup takes no lock of its own and walks the tree from
 * getRoot().
 */
#include "UIPlatformFeature.h"

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/UIObject.h>

#include <map>
#include <mutex>

namespace kvon {
namespace uiplatform {
namespace service {
namespace {

// Letters of either case and "_", at least one.
bool uiFeatureNameIsValid(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && c != '_')
            return false;
    }
    return true;
}

} // namespace

struct UIPlatformFeature::Private {
    std::string baseUri;
    std::string name;
    bool valid = false;
    std::map<std::string, std::shared_ptr<Command>> commands;
    // Mutable so that the const getCommand() can lock it.
    mutable std::mutex mutex;
};

UIPlatformFeature::UIPlatformFeature(const std::string& name)
    : d(std::make_unique<Private>())
{
    d->valid = uiFeatureNameIsValid(name);
    if (d->valid) {
        d->name = name;
        d->baseUri = "gui://" + name;
    }
}

UIPlatformFeature::~UIPlatformFeature() = default;

std::string UIPlatformFeature::getName() const
{
    return d->name;
}

std::string UIPlatformFeature::getBaseUri() const
{
    return d->baseUri;
}

bool UIPlatformFeature::isValid() const
{
    return d->valid;
}

void UIPlatformFeature::addCommand(std::shared_ptr<Command> command)
{
    if (!command)
        return;
    // The name is read before the pointer is moved into the map.
    const std::string name = command->getName();
    std::lock_guard<std::mutex> lock(d->mutex);
    d->commands.emplace(name, std::move(command));
}

std::shared_ptr<Command> UIPlatformFeature::createCommand(const std::string& name, std::function<void()> function)
{
    auto command = std::make_shared<Command>(name);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Test and insertion are one step under the lock, so of two threads creating the same name
        // one gets the command and the other gets null.
        if (!d->commands.emplace(name, command).second)
            return nullptr;
    }
    // Connected outside the lock; the signal keeps the connection for the
    // command's life.
    if (function)
        command->triggered.connect(std::move(function));
    return command;
}

std::shared_ptr<Command> UIPlatformFeature::getCommand(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    auto it = d->commands.find(name);
    return it == d->commands.end() ? nullptr : it->second;
}

void UIPlatformFeature::removeCommand(const std::string& name)
{
    std::shared_ptr<Command> removed;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        auto it = d->commands.find(name);
        if (it == d->commands.end())
            return;
        removed = std::move(it->second);
        d->commands.erase(it);
    }
    // `removed` may be the last reference: the command goes outside the lock.
}

std::shared_ptr<widget::UIObject> UIPlatformFeature::findObject(const std::string& uri) const
{
    return FindObject(uri, getRoot());
}

std::shared_ptr<widget::UIObject> UIPlatformFeature::FindObject(const std::string& uri,
                                                               const std::shared_ptr<widget::UIObject>& start)
{
    if (!start)
        return nullptr;
    if (start->getURI(false) == uri)
        return start;
    // A null child ends only its own branch, through the check at the top.
    for (const std::shared_ptr<widget::UIObject>& child : start->getChildObjects())
        if (std::shared_ptr<widget::UIObject> found = FindObject(uri, child))
            return found;
    return nullptr;
}

} // namespace service
} // namespace uiplatform
} // namespace kvon
