#pragma once

// Sets one property of a bookmark (its name, panorama flag or preview) to
// the input value. The model holding the bookmark saves it and records the
// step; a taken name is stored as a free variant of it, which is success
// too, since the bookmark was renamed.

#include <Framework/Bookmarks/BookmarkOp.h>

#include <Oriv_Platform/Properties/Property.h>

namespace kvon {

class Bookmark;

class EditBookmark : public BookmarkOp {
public:
    using Property = Platform::Properties::Property;

    // `target` is one of the bookmark's three properties; the bookmark must
    // outlive the operation.
    EditBookmark(Bookmark* bookmark, Property* target);
    ~EditBookmark() override;

    const char* ID() const override;
    Property* targetProp() const { return m_target; }

protected:
    // Failure for an empty name or a value of the wrong type; success
    // without a change for the current value.
    FeatureOpResult executeImpl() override;

private:
    Bookmark* m_bookmark;
    Property* m_target;
};

} // namespace kvon
