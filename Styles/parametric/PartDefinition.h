#pragma once

// One part family of a catalogue: its id, name and length unit, and its
// dimensions with the unit kinds that the family's "param.xml" gives.

#include <Oriv_ContentManager/PartDefinition.h>

#include <memory>
#include <string>

namespace kvon::ParametricPartCatalog {

class PartCatalog;

class PartDefinition : public ContentManagement::PartDefinition {
public:
    PartDefinition();
    PartDefinition(const std::shared_ptr<PartCatalog>& catalog, const ContentManagement::PartDefinition& definition);
    PartDefinition(const PartDefinition&) = default;
    PartDefinition(PartDefinition&&) = default;
    PartDefinition& operator=(const PartDefinition&) = default;
    PartDefinition& operator=(PartDefinition&&) = default;
    ~PartDefinition() override;

    const std::string& FamilyId() const { return m_familyId; }
    // "LengthUnit" and "PartFamilyLocalName" of the family; empty when missing.
    const std::string& LengthUnit() const;
    const std::string& Name() const;
    const std::shared_ptr<PartCatalog>& catalog() const { return m_catalog; }
    // The first call fixes the unit kinds from "param.xml".
    std::shared_ptr<ContentManagement::PartDimensionDetails> partDimensionDetails() override;

    // Never null: an empty family when no part has the name.
    static std::shared_ptr<PartDefinition> FindByName(const std::shared_ptr<PartCatalog>& catalog,
                                                      const std::string& name);

protected:
    void FixUnitsForDetaills(std::shared_ptr<ContentManagement::PartDimensionDetails>& details);

private:
    const std::string& cachedProperty(const char* key, std::string& cache) const;

    std::string m_familyId;
    std::shared_ptr<PartCatalog> m_catalog;
    mutable std::string m_lengthUnitCache;
    mutable std::string m_nameCache;
    bool m_detailsFixed = false;
};

} // namespace kvon::ParametricPartCatalog
