#include "EditBookmark.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>

namespace kvon {

EditBookmark::EditBookmark(BookmarkModel* model, const std::string& id, Target target)
    : m_model(model), m_id(id), m_target(target)
{
}

EditBookmark::~EditBookmark() = default;

const char* EditBookmark::ID() const
{
    return "EditBookmark";
}

FeatureOpResult EditBookmark::executeImpl()
{
    Bookmark* bookmark = m_model ? m_model->getBookmark(m_id) : nullptr;
    if (!bookmark)
        return FeatureOpResult::Failure;
    const Dom& value = input();
    if (m_target == Target::Name) {
        const std::string name = value.asString();
        if (!value.isString() || name.empty())
            return FeatureOpResult::Failure;
        if (name == bookmark->getName())
            return FeatureOpResult::Success;
        return m_model->renameBookmark(m_id, name) ? FeatureOpResult::Success : FeatureOpResult::Failure;
    }
    if (!value.isBool())
        return FeatureOpResult::Failure;
    if (value.asBool() == bookmark->isPanorama())
        return FeatureOpResult::Success;
    return m_model->setBookmarkPanorama(m_id, value.asBool()) ? FeatureOpResult::Success : FeatureOpResult::Failure;
}

} // namespace kvon
