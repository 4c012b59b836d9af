#pragma once

// Row captions of the intersection panels: a caption the schema gives is
// translated in "STACK_PANELS_CAPTIONTEXT"; rows without one keep the
// database display name of their column.

#include <Framework/SharedPanels/CorePanelsTranslationProvider.h>

namespace kvon::Stack::Intersection {

class IntersectionPanelsTranslationProvider : public CorePanelsTranslationProvider {
public:
    IntersectionPanelsTranslationProvider(std::string&& panelDisplayName, const Database* database);
    ~IntersectionPanelsTranslationProvider() override;

    std::string translatedRowName(const std::string& name, const std::string* caption) override;
};

} // namespace kvon::Stack::Intersection
