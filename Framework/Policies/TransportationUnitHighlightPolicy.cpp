#include "TransportationUnitHighlightPolicy.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Policies/AssetHighlightPolicy.h>
#include <Framework/SelectionSet.h>

#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>

namespace kvon {

bool TransportationUnitHighlightPolicy::reactSelectAction(Database* db, const ObjectInfo&, const ObjectInfo& picked,
                                                          const Vec<3, double>&, ObjectInfo& out)
{
    if (!db || !picked.valid() || !TransportationUnitSupport::ClassSupportsTransportationUnit(db, picked.classID()))
        return false;
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    const std::shared_ptr<SelectionSet> selection = document ? document->GetSelectionSet() : nullptr;
    // The first click selects the member as a whole.
    if (!selection || selection->getOnlySelectedItem() != picked.classFeatureID())
        return false;
    if (TransportationUnitSupport::GetTransportationUnitName(db, picked.classFeatureID()).empty())
        return false;
    out = ObjectInfo(picked.classFeatureID(), encodeTransportationUnitPartID(picked.featureID()));
    return true;
}

bool registerTransportationUnitHighlightPolicy()
{
    const std::shared_ptr<AssetHighlightPolicy> registry = AssetHighlightPolicy::Instance();
    registry->registerConfigCb([] {
        AssetHighlightPolicy::Instance()->installPolicyHandler(ClassType_Railway,
                                                               std::make_shared<TransportationUnitHighlightPolicy>());
    });
    registry->registerReactSelectAction(ClassType_Railway, ClassType_Railway, 2);
    return true;
}

namespace {

const bool s_transportationUnitPolicyRegistered = registerTransportationUnitHighlightPolicy();

} // namespace

} // namespace kvon
