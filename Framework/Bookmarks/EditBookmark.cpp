#include "EditBookmark.h"

#include <Framework/Bookmarks/Bookmark.h>

namespace kvon {

EditBookmark::EditBookmark(Bookmark* bookmark, Property* target) : m_bookmark(bookmark), m_target(target) {}

EditBookmark::~EditBookmark() = default;

const char* EditBookmark::ID() const
{
    return "EditBookmark";
}

FeatureOpResult EditBookmark::executeImpl()
{
    if (!m_bookmark || !m_target)
        return FeatureOpResult::Failure;
    const Dom& value = input();
    const bool isName = m_target == m_bookmark->name();
    // Each property keeps the one kind of value its file stores.
    const bool fits = isName ? value.isString()
                      : m_target == m_bookmark->panorama() ? value.isBool()
                      : m_target == m_bookmark->image()     ? value.isString() || value.isNull()
                                                            : false;
    if (!fits || (isName && value.asString().empty()))
        return FeatureOpResult::Failure;
    if (m_target->getValue() == value)
        return FeatureOpResult::Success;
    const Dom before = m_target->getValue();
    if (m_target->setValue(value))
        return FeatureOpResult::Success;
    // Refused, or carried out as a free variant of a taken name.
    return isName && !(m_target->getValue() == before) ? FeatureOpResult::Success : FeatureOpResult::Failure;
}

} // namespace kvon
