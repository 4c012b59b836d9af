#include "IAssetHighlightPolicy.h"

namespace kvon {

IAssetHighlightPolicy::~IAssetHighlightPolicy() = default;

bool IAssetHighlightPolicy::objectsToHighlight(Database*, const ObjectInfo&, std::set<ObjectInfo>&)
{
    return false;
}

bool IAssetHighlightPolicy::customHighlightColor(Database*, const ObjectInfo&, Color&)
{
    return false;
}

bool IAssetHighlightPolicy::objectsToSelect(Database*, const ObjectInfo&, std::set<ObjectInfo>&)
{
    return false;
}

bool IAssetHighlightPolicy::customSelectSet(Database*, const fdo::Expression&, std::shared_ptr<api::SelectionSet>&)
{
    return false;
}

bool IAssetHighlightPolicy::customSelectAction(Database*, const ObjectInfo&, const ObjectInfo&, ClassType,
                                               ObjectInfo&)
{
    return false;
}

bool IAssetHighlightPolicy::reactSelectAction(Database*, const ObjectInfo&, const ObjectInfo&,
                                              const Vec<3, double>&, ObjectInfo&)
{
    return false;
}

} // namespace kvon
