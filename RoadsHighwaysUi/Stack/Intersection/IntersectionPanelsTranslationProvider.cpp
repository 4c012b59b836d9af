#include "IntersectionPanelsTranslationProvider.h"

#include <QCoreApplication>

namespace kvon::Stack::Intersection {

IntersectionPanelsTranslationProvider::IntersectionPanelsTranslationProvider(std::string&& panelDisplayName,
                                                                             const Database* database)
    : CorePanelsTranslationProvider(std::move(panelDisplayName), database)
{
}

IntersectionPanelsTranslationProvider::~IntersectionPanelsTranslationProvider() = default;

std::string IntersectionPanelsTranslationProvider::translatedRowName(const std::string& name,
                                                                     const std::string* caption)
{
    if (caption && !caption->empty())
        return QCoreApplication::translate("STACK_PANELS_CAPTIONTEXT", caption->c_str()).toUtf8().toStdString();
    return CorePanelsTranslationProvider::translatedRowName(name, caption);
}

} // namespace kvon::Stack::Intersection
