#include "DefaultPanelTranslationProvider.h"

#include <QCoreApplication>

namespace kvon {

static std::string defaultPanelTranslationProviderTranslate(const char* context, const std::string* text)
{
    if (!text || text->empty())
        return std::string();
    return QCoreApplication::translate(context, text->c_str(), nullptr, -1).toUtf8().toStdString();
}

std::string DefaultPanelTranslationProvider::translatedPanelName()
{
    return m_panelName;
}

std::string DefaultPanelTranslationProvider::translatedRowName(const std::string&, const std::string* caption)
{
    return defaultPanelTranslationProviderTranslate("STACK_PANELS_CAPTIONTEXT", caption);
}

std::string DefaultPanelTranslationProvider::translatedRowTooltip(const std::string&, const std::string* tooltip)
{
    return defaultPanelTranslationProviderTranslate("STACK_PANELS_TOOLTIPTEXT", tooltip);
}

} // namespace kvon
