/*
 * Answers the caption requests of one panel: the panel name is fixed at construction, row names go
 * through the database schema and then translation, and tooltips are translated directly.
 */
#include "CorePanelsTranslationProvider.h"

#include <Framework/Utils/SchemaTranslator.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/SchemaInfo.h>

#include <QCoreApplication>
#include <QString>

namespace kvon {

CorePanelsTranslationProvider::CorePanelsTranslationProvider(std::string&& panelDisplayName, const Database* database)
    : m_panelDisplayName(std::move(panelDisplayName))
    , m_database(database)
{
}

CorePanelsTranslationProvider::~CorePanelsTranslationProvider() = default;

std::string CorePanelsTranslationProvider::translatedPanelName()
{
    return m_panelDisplayName;
}

std::string CorePanelsTranslationProvider::translatedRowName(const std::string& rowName, const std::string*)
{
    const SchemaInfo* schema = m_database ? m_database->GetSchemaInfo() : nullptr;
    // Without a database or schema the caption is empty; the row name is not used in its place.
    if (!schema)
        return {};
    const std::wstring display = schema->displayName(QString::fromStdString(rowName).toStdWString());
    return SchemaTranslator::Translate(display.c_str()).toStdString();
}

// The layout's tooltip text is itself the translation key; a row without one gets an empty string.
std::string CorePanelsTranslationProvider::translatedRowTooltip(const std::string&, const std::string* tooltip)
{
    if (!tooltip)
        return {};
    return QCoreApplication::translate("kvon::CorePanelsTranslationProvider", tooltip->c_str()).toStdString();
}

} // namespace kvon
