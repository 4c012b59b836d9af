/*
 * Writes an assembly's volume type and part options to a Dom and reads them back, leaving the
 * contents of a part to PartGenerationInfo.
 */
#include "AssemblyGenerationInfo.h"

#include "GenerationInfoJson.h"

namespace kvon {

void AssemblyGenerationInfo::toDom(Dom& value) const
{
    value["VolumeType"] = volumeType;
    Dom& parts = value["PartInfos"].toArray();
    for (const PartGenerationInfo& part : partInfos)
        part.toDom(parts.append().toObject());
}

void AssemblyGenerationInfo::fromDom(const Dom& value)
{
    GenerationInfoJson::readText(value, "VolumeType", volumeType);
    // If PartInfos is no array, the parts already held stay.
    if (!value["PartInfos"].isArray())
        return;
    partInfos.clear();
    for (const Dom& element : value["PartInfos"].array()) {
        partInfos.emplace_back();
        partInfos.back().fromDom(element);
    }
}

} // namespace kvon
