/*
 * Hands the link texts and lists to the view when initialized; a subclass must have filled them by
 * then.
 */
#include "BridgeObjectCardNavigationController.h"

namespace kvon {

void BridgeObjectCardNavigationController::initialize(IBridgeObjectCardNavigationView* view)
{
    m_view = view;
    if (!m_view)
        return;
    m_view->setObjectLink(m_objectLink);
    m_view->setParentLink(m_parentLink);
    m_view->setParentLinks(m_parentLinks);
    m_view->setSiblingLinks(m_siblingLinks);
}

} // namespace kvon
