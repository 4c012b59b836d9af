#include "Section.h"

#include <BridgeStructure/analysis/RecordJson.h>

#include <Oriv_Platform/Services/FeatureToggles.h>

namespace kvon::BridgeAnalysis::Input {

using ModelCore::BridgeModel::GirderDesignType;

std::shared_ptr<SectionSlab>& Section::slab()
{
    if (!m_slab)
        m_slab = std::make_shared<SectionSlab>();
    return m_slab;
}

std::shared_ptr<SectionGirder>& Section::girder()
{
    if (!m_girder)
        m_girder = std::make_shared<SectionGirder>();
    return m_girder;
}

GirderDesignType Section::determineGirderType(const SectionGirderDimensions& dimensions)
{
    const std::wstring& id = girder()->sectionID();
    if (!id.empty()) {
        if (id[0] == L'2')
            return ModelCore::BridgeModel::PT_BEAM;
        if (id[0] == L'3')
            return ModelCore::BridgeModel::SC_BEAM;
        return ModelCore::BridgeModel::GirderDesignNone;
    }
    if (dimensions.isIPlate() || dimensions.isTub())
        return ModelCore::BridgeModel::SC_BEAM;
    return FeatureToggles::isEnabled<FeatureToggles::Bridges>(2) ? ModelCore::BridgeModel::PO_BEAM
                                                                  : ModelCore::BridgeModel::PT_BEAM;
}

GirderDesignType Section::determineGirderType()
{
    const SectionGirderDimensions dimensions = *girder()->dimensions();
    return determineGirderType(dimensions);
}

bool Section::fromDom(const Dom& value)
{
    m_referenceID.clear();
    m_slab.reset();
    m_girder.reset();
    if (value.has("sectionRef"))
        m_referenceID = Json::readText(value["sectionRef"]);
    if (value.has("slab"))
        slab()->fromDom(value["slab"]);
    if (value.has("girder"))
        girder()->fromDom(value["girder"]);
    return true;
}

Dom& Section::toDom(Dom& value) const
{
    Json::putText(value, "sectionRef", m_referenceID);
    if (m_slab && m_slab->hasPropertiesSet())
        m_slab->toDom(value["slab"].toObject());
    if (m_girder && m_girder->hasPropertiesSet())
        m_girder->toDom(value["girder"].toObject());
    return value;
}

bool Section::operator==(const Section& other) const
{
    if (static_cast<bool>(m_slab) != static_cast<bool>(other.m_slab)
        || static_cast<bool>(m_girder) != static_cast<bool>(other.m_girder))
        return false;
    if (m_slab && !(*m_slab == *other.m_slab))
        return false;
    return !m_girder || *m_girder == *other.m_girder;
}

} // namespace kvon::BridgeAnalysis::Input
