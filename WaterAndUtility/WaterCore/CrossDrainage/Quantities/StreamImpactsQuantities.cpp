/*
 * Defines the stream impact record's static metadata and its factory, which passes a translated
 * title to the constructor, while the query logs a warning and reports failure.
 */
#include "StreamImpactsQuantities.h"

#include <Oriv_Platform/Log.h>

namespace kvon {

const char* const StreamImpactsQuantities::StreamImpactTitle = "Stream Impacts";
// Statics in one source file are initialised in order of definition, so this list must stand
// before the two properties that take it as an argument.
QuantitiesData::MetaData StreamImpactsQuantities::MetaList;
AreaPropMeta<StreamImpactsQuantities> StreamImpactsQuantities::METAArea(StreamImpactsQuantities::MetaList, "Area");
LengthPropMeta<StreamImpactsQuantities> StreamImpactsQuantities::METALength(StreamImpactsQuantities::MetaList,
                                                                             "Length");

StreamImpactsQuantities::StreamImpactsQuantities(const std::wstring& name) : QuantitiesData(name) { resetValues(); }

std::shared_ptr<StreamImpactsQuantities> StreamImpactsQuantities::CreateInstance()
{
    return std::shared_ptr<StreamImpactsQuantities>(
        new StreamImpactsQuantities(translateText("kvon::StreamImpactsQuantities", StreamImpactTitle)));
}

bool StreamImpactsQuantities::Query(Database*, const std::vector<ClassFeatureID>&)
{
    KVON_LOG(Log::Warning, "TODO: No implementation");
    return false;
}

} // namespace kvon
