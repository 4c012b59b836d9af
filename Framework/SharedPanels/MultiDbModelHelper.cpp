#include "MultiDbModelHelper.h"

#include "SelectionSetHelper.h"

namespace kvon {

MultiDbModelHelper::MultiDbModelHelper() = default;

MultiDbModelHelper::~MultiDbModelHelper() = default;

bool MultiDbModelHelper::hasData() const
{
    return SelectionSetHelper::CurrentInstance()->getAvailableClassNames().size() > 1;
}

bool MultiDbModelHelper::isMultiFeatureMode()
{
    setCurrentTable();
    return currentTable() == VariousTable();
}

} // namespace kvon
