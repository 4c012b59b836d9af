#include "IViewModelHelper.h"

namespace kvon {

void IViewModelHelper::bind(const PropertyPtr& source, Platform::Properties::Property* target, bool copyNow)
{
    if (!source || !target)
        return;
    source->bind(target, copyNow);
    recordConnection(source, target);
}

} // namespace kvon
