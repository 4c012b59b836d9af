/*
 * Builds a catalogue by copying the base one, taking over both managers and looking its name up
 * among the base's properties.
 */
#include "PartCatalog.h"

#include <Oriv_ContentManager/PartsManager.h>
#include <Styles/parametric/ParametricInstanceManager.h>
#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::ParametricPartCatalog {

PartCatalog::PartCatalog(std::shared_ptr<ContentManagement::PartsManager> partsManager,
                         std::shared_ptr<ParametricInstanceManager> crossSectionManager,
                         const ContentManagement::PartCatalog& catalog)
    : ContentManagement::PartCatalog(catalog),
      m_partsManager(std::move(partsManager)),
      m_crossSectionManager(std::move(crossSectionManager))
{
    // An invalid catalogue still holds its managers, but its name stays empty.
    if (!isValid())
        return;
    // The loop runs to the end, so the last "LocalName" wins.
    for (const auto& property : getProperties())
        if (property.first == "LocalName")
            m_name = Utf8ToW(property.second);
}

PartCatalog::~PartCatalog() = default;

} // namespace kvon::ParametricPartCatalog
