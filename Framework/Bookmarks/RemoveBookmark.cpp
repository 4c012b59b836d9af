/*
 * Hands the stored id to the model's removeBookmark and turns its answer into the operation's
 * result; a null model gives Failure.
 */
#include "RemoveBookmark.h"

#include <Framework/Bookmarks/BookmarkModel.h>

namespace kvon {

RemoveBookmark::RemoveBookmark(BookmarkModel* model, const std::string& id) : m_model(model), m_id(id) {}

RemoveBookmark::~RemoveBookmark() = default;

const char* RemoveBookmark::ID() const
{
    return "RemoveBookmark";
}

FeatureOpResult RemoveBookmark::executeImpl()
{
    return m_model && m_model->removeBookmark(m_id) ? FeatureOpResult::Success : FeatureOpResult::Failure;
}

} // namespace kvon
