#include "ISelectionSetHelper.h"

namespace kvon {

void ISelectionSetHelper::onFeaturesChanged(kvon::ClassID)
{
    modelChanged.emit(true, false);
}

void ISelectionSetHelper::onFeatureChanged(kvon::ClassID, qint64)
{
    modelChanged.emit(true, false);
}

void ISelectionSetHelper::onSelectionChanged()
{
    modelChanged.emit(true, true);
}

void ISelectionSetHelper::onUnitsChanged()
{
    unitsChanged.emit(true);
}

} // namespace kvon
