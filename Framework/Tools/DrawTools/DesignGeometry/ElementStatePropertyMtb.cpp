#include "ElementStatePropertyMtb.h"

namespace kvon {

ElementStatePropertyMtb::ElementStatePropertyMtb()
    : QObject(nullptr)
{
}

ElementStatePropertyMtb::~ElementStatePropertyMtb() = default;

void ElementStatePropertyMtb::setFocus()
{
    if (QWidget* target = m_field ? m_field.data() : m_toolbar.data())
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace kvon
