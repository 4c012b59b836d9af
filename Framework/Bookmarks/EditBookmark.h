#pragma once

// Changes one value of a bookmark to the input value: its name (a text)
// or its panorama flag (a bool). A taken name is stored as a free variant
// of it, which is success too.

#include <Framework/Bookmarks/BookmarkOp.h>

#include <string>

namespace kvon {

class BookmarkModel;

class EditBookmark : public BookmarkOp {
public:
    enum class Target { Name, Panorama };

    EditBookmark(BookmarkModel* model, const std::string& id, Target target);
    ~EditBookmark() override;

    const char* ID() const override;
    Target targetProp() const { return m_target; }

protected:
    // Failure for an empty name, a value of the wrong type or an unknown
    // bookmark; success without a change for the current value.
    FeatureOpResult executeImpl() override;

private:
    BookmarkModel* m_model;
    std::string m_id;
    Target m_target;
};

} // namespace kvon
