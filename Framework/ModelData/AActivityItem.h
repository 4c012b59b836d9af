#pragma once

#include <string>

namespace kvon {

class Dom;

// One entry of the activity stream, implemented by the features that
// contribute to it.
class AActivityItem {
public:
    AActivityItem() = default;
    AActivityItem(const AActivityItem&) = default;
    AActivityItem& operator=(const AActivityItem&) = default;
    virtual ~AActivityItem();

    virtual std::wstring header() const = 0;
    virtual std::wstring body() const = 0;
    virtual std::wstring icon() const = 0;
    virtual std::wstring author() const = 0;
    virtual std::wstring date() const = 0;

    // Sets "header", "body", "icon", "author" and "date" of `value`, in this
    // order, to the UTF-8 texts.
    void toDom(Dom& value) const;
};

} // namespace kvon
