#include "ContextMenuUiHandler.h"

#include "ContextMenuUiComponent.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Framework/KvonView.h>

#include <Oriv_Platform/Properties/Property.h>

#include <QCursor>

namespace kvon {
namespace DesignGeometry {

ContextMenuUiHandler::ContextMenuUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                           std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

ContextMenuUiHandler::~ContextMenuUiHandler()
{
    if (m_recipeProperty)
        m_recipeProperty->unbind(this);
}

void ContextMenuUiHandler::initMessageProperties(const std::vector<std::shared_ptr<Property>>& messages)
{
    for (const auto& property : messages) {
        if (!property)
            continue;
        if (!m_clickProperty && property->getName() == Msg_ContextMenu_MenuClicked)
            m_clickProperty = property;
        if (property->getName() == Msg_ContextMenu_SendMenuRecipe) {
            if (m_recipeProperty)
                m_recipeProperty->unbind(this);
            m_recipeProperty = property;
            property->bindChanged(this, [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); });
        }
    }
}

void ContextMenuUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (!property || property->getName() != Msg_ContextMenu_SendMenuRecipe)
        return;
    const Dom& menus = value[ContextMenuRecipe::Menus];
    if (menus.isNull() || !menus.isArray() || menus.size() == 0)
        return;
    ContextMenuUiComponent menu(m_clickProperty, view());
    menu.showRecipe(value, viewAngle());
    runMenu(menu);
}

void ContextMenuUiHandler::runMenu(ContextMenuUiComponent& menu)
{
    menu.exec(QCursor::pos());
}

void ContextMenuUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void ContextMenuUiHandler::clearAll() {}

void ContextMenuUiHandler::removeUi(const std::vector<std::string>&) {}

void ContextMenuUiHandler::hideAll() {}

void ContextMenuUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
