#include "Bookmark.h"

namespace kvon {

Bookmark::Bookmark(const std::string& name, const ViewPoint& viewPoint, const std::string& id,
                   const std::string& version)
    : m_name(name), m_viewPoint(viewPoint), m_id(id), m_version(version)
{
}

} // namespace kvon
