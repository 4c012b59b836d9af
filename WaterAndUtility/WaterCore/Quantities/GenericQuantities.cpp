/*
 * Turns lists of feature ids into quantity records for generic pipes and their connectors. A
 * caller makes a top record through CreateInstance, which also sets the column title, and then
 * calls Query. Query looks each feature up in the model cache and books it twice, once on the
 * record itself and once on the child for its style, so the top value stays the sum of its
 * children. Totals, reset and output run through the static metadata defined first.
 */
#include "GenericQuantities.h"

#include "QuantitiesUtils.h"

#include <WaterAndUtility/WaterCore/Utils/TransformUtils.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelInfo.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelInfo.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>

namespace kvon {

using ModelCore::CacheManager;

const char* const GenericPipeQuantities::GenericPipeTitle = "Generic Pipes";
// The list must be defined before the property below it: statics of one file are built in order,
// and the property's constructor appends itself to this list.
QuantitiesData::MetaData GenericPipeQuantities::MetaList;
LengthPropMeta<GenericPipeQuantities> GenericPipeQuantities::METALength(GenericPipeQuantities::MetaList, "Length");

const char* const GenericPipeConnectorQuantities::GenericPipeConnectorTitle = "Generic Pipe Connectors";
QuantitiesData::MetaData GenericPipeConnectorQuantities::MetaList;
CountPropMeta<GenericPipeConnectorQuantities>
    GenericPipeConnectorQuantities::METACount(GenericPipeConnectorQuantities::MetaList, "Count");

GenericPipeQuantities::GenericPipeQuantities(const std::wstring& name) : QuantitiesData(name) { resetValues(); }

// The constructor is not public, so the record is made with new here instead of std::make_shared.
std::shared_ptr<GenericPipeQuantities> GenericPipeQuantities::CreateInstance()
{
    const char* context = "kvon::GenericPipeQuantities";
    std::shared_ptr<GenericPipeQuantities> record(new GenericPipeQuantities(translateText(context, GenericPipeTitle)));
    // The title lives in the class's static metadata, not in this record, so it applies to all
    // records of the class.
    record->setPropDisplayName("Length", WaterModelAPI::lengthDisplayName(context));
    return record;
}

// Adds to what the record already holds, since nothing is reset here; an id listed twice is
// counted twice. Ids that yield no pipeline are skipped and the result is still true.
bool GenericPipeQuantities::Query(Database* db, const std::vector<ClassFeatureID>& ids)
{
    const int64_t ctx = CacheManager::GenerateContext(db);
    for (const ClassFeatureID& id : ids) {
        KVON_LOG(Log::Debug, "Generic Pipe (" << id.classID << ", " << id.featureID << ")");
        const auto pipe = CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::IDrainagePipelineModelInfo>(ctx, id);
        if (!pipe)
            continue;
        GeometryBuffer line = pipe->getGeometry();
        // An empty geometry has no point 0 to read, so a default point stands in.
        const Vec3d first = line.point_count() ? line.GetPoint(0) : Vec3d();
        double length = 0.0;
        // Lengths are measured in a local system set at the pipe's first point, not in world
        // coordinates. If that system can't be made, the length stays 0 but the pipe's style still
        // gets an entry.
        if (const auto cs = WaterModelAPI::createLocalCSAt(db, Vec3d(first.x, first.y, 0.0))) {
            WaterModelAPI::DrainageDesignUtils::TransformUtils::world2Local(*cs, line);
            for (int c = line.cntr_count(); c-- > 0;)
                length += line.PolylineLength(c);
        }
        KVON_LOG(Log::Debug, "\t Style is " << pipe->getStyleName() << ", length is " << length);
        addGenericPipe(pipe->getStyleName(), length);
    }
    return true;
}

// With pipes of 10 and 5 display units in style A and 7 in style B, the record ends at 22, A at 15
// and B at 7.
void GenericPipeQuantities::addGenericPipe(const std::wstring& style, double length)
{
    // Converted in place before both additions, so parent and child sum the same unit.
    WaterModelAPI::toDisplayDistance(length, false, false);
    auto& child = addItem(style, style);
    onGenericPipeAdded(length);
    if (auto* c = dynamic_cast<GenericPipeQuantities*>(child.get()))
        c->onGenericPipeAdded(length);
}

std::string GenericPipeQuantities::getPropValueDisplayString(const std::string& key) const
{
    // Uses the same two flags as the conversion in addGenericPipe; the stored value is already in
    // display units.
    return key == "Length" ? WaterModelAPI::formatDistance(m_length, false, false)
                           : QuantitiesData::getPropValueDisplayString(key);
}

GenericPipeConnectorQuantities::GenericPipeConnectorQuantities(const std::wstring& name) : QuantitiesData(name)
{
    resetValues();
}

std::shared_ptr<GenericPipeConnectorQuantities> GenericPipeConnectorQuantities::CreateInstance()
{
    const char* context = "kvon::GenericPipeConnectorQuantities";
    std::shared_ptr<GenericPipeConnectorQuantities> record(
        new GenericPipeConnectorQuantities(translateText(context, GenericPipeConnectorTitle)));
    record->setPropDisplayName("Count", translateText(context, "Count"));
    return record;
}

bool GenericPipeConnectorQuantities::Query(Database* db, const std::vector<ClassFeatureID>& ids)
{
    const int64_t ctx = CacheManager::GenerateContext(db);
    for (const ClassFeatureID& id : ids) {
        KVON_LOG(Log::Debug, "Generic Pipe Connector (" << id.classID << ", " << id.featureID << ")");
        const auto connector =
            CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::IDrainageConnectorModelInfo>(ctx, id);
        if (!connector)
            continue;
        KVON_LOG(Log::Debug, "\t Style is " << connector->getStyleName());
        addGenericPipeConnector(connector->getStyleName());
    }
    return true;
}

// Three connectors, two of style A and one of B, give 3 on the record, 2 on A and 1 on B.
void GenericPipeConnectorQuantities::addGenericPipeConnector(const std::wstring& style)
{
    auto& child = addItem(style, style);
    onGenericPipeConnectorAdded();
    if (auto* c = dynamic_cast<GenericPipeConnectorQuantities*>(child.get()))
        c->onGenericPipeConnectorAdded();
}

} // namespace kvon
