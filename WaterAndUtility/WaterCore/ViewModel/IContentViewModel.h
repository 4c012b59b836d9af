#pragma once

// What a content picker of the user interface shows: a named list of items
// (identifier, display name, thumbnail; UTF-8) and the selected one.

#include <signals.h>

#include <string>
#include <vector>

namespace kvon {
namespace DrainageContent {

struct ContentItem {
    std::string id;
    std::string name;
    std::string thumbnail;

    bool operator==(const ContentItem& other) const
    {
        return id == other.id && name == other.name && thumbnail == other.thumbnail;
    }
};

class IContentViewModel {
public:
    virtual ~IContentViewModel() = default;
    virtual std::string name() const = 0;
    virtual const std::vector<ContentItem>& contentList() const = 0;
    virtual void selectItem(const std::string& id) = 0;
    virtual const ContentItem& selectedItem() const = 0;

    signals::signal<void()> contentListChanged;
    signals::signal<void(const std::string&)> selectionChanged;

protected:
    IContentViewModel() = default;
};

} // namespace DrainageContent
} // namespace kvon
