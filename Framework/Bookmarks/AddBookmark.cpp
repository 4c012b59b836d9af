/*
 * Runs the creation of a bookmark as an operation: execute() packs its arguments into a Dom, and
 * executeImpl() unpacks them and asks the model. m_created carries the bookmark back, since the
 * operation itself returns only a status.
 */
#include "AddBookmark.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>

#include <Oriv_Visualization/ViewPoint.h>

namespace kvon {

AddBookmark::AddBookmark(BookmarkModel* model) : m_model(model) {}

AddBookmark::~AddBookmark() = default;

const char* AddBookmark::ID() const
{
    return "AddBookmark";
}

Bookmark* AddBookmark::execute(const std::string& name, const ViewPoint* viewPoint)
{
    Dom input = Dom::Object();
    input["Name"] = name;
    if (viewPoint && viewPoint->isValid())
        input["ViewPoint"] = viewPoint->toDom();
    // Cleared so that a run refused before executeImpl() cannot leave the previous bookmark here.
    m_created = nullptr;
    return IFeatureOp::execute(input) == FeatureOpResult::Success ? m_created : nullptr;
}

FeatureOpResult AddBookmark::executeImpl()
{
    m_created = nullptr;
    if (!m_model)
        return FeatureOpResult::Failure;
    const Dom& in = input();
    const std::string name = in["Name"].asString();
    ViewPoint viewPoint;
    const bool given = in.has("ViewPoint") && ViewPoint::fromDom(in["ViewPoint"], viewPoint);
    // A view point that fails to decode is passed as null, like a missing one.
    m_created = m_model->addBookmark(name, given ? &viewPoint : nullptr).get();
    return m_created ? FeatureOpResult::Success : FeatureOpResult::Failure;
}

} // namespace kvon
