/*
 * Forwards each create, change, synchronize, clear and remove call to two handlers, the toolbar
 * one first and the dimension one second. It keeps no record of properties itself; each inner
 * handler decides whether a property concerns it. Both work with the same tool, journal and style.
 */
#include "MTBWithAnnoUiHandler.h"

#include "MTBUiHandler.h"

#include <Framework/FeaturePropertySystem/Annotation/DimensionUiHandler.h>

namespace kvon {
namespace DesignGeometry {

// journal and style are copied, not moved, because the base and both inner handlers need them; a
// move into the base would leave null pointers for the others.
MTBWithAnnoUiHandler::MTBWithAnnoUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                           std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, journal, style),
      m_mtbHandler(std::make_shared<MTBUiHandler>(tool, journal, style)),
      m_dimensionHandler(std::make_shared<DimensionUiHandler>(tool, journal, style))
{
}

MTBWithAnnoUiHandler::~MTBWithAnnoUiHandler()
{
    // Releases the toolbars first. Left to the compiler, members go in reverse order of
    // declaration, which would release the dimensions first.
    m_mtbHandler.reset();
    m_dimensionHandler.reset();
}

void MTBWithAnnoUiHandler::createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property)
{
    if (m_mtbHandler)
        m_mtbHandler->createUi(bindingProperty, property);
    if (m_dimensionHandler)
        m_dimensionHandler->createUi(bindingProperty, property);
}

void MTBWithAnnoUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (m_mtbHandler)
        m_mtbHandler->onPropertyChanged(property, value);
    if (m_dimensionHandler)
        m_dimensionHandler->onPropertyChanged(property, value);
}

void MTBWithAnnoUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    if (m_mtbHandler)
        m_mtbHandler->synchronize(properties);
    if (m_dimensionHandler)
        m_dimensionHandler->synchronize(properties);
}

void MTBWithAnnoUiHandler::clearAll()
{
    if (m_mtbHandler)
        m_mtbHandler->clearAll();
    if (m_dimensionHandler)
        m_dimensionHandler->clearAll();
}

void MTBWithAnnoUiHandler::removeUi(const std::vector<std::string>& names)
{
    // Both get the full list; MTBUiHandler skips names it does not hold.
    if (m_mtbHandler)
        m_mtbHandler->removeUi(names);
    if (m_dimensionHandler)
        m_dimensionHandler->removeUi(names);
}

void MTBWithAnnoUiHandler::hideAll() {}

void MTBWithAnnoUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
