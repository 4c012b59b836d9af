#include "DesignGeomElementActivity.h"

namespace kvon {

DesignGeomElementActivity::DesignGeomElementActivity(const QString& text, QObject* parent, const Element& element)
    : QAction(text, parent)
    , m_element(element)
{
}

DesignGeomElementActivity::~DesignGeomElementActivity() = default;

} // namespace kvon
