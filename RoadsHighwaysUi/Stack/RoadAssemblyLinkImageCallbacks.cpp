/*
 * Routes the style signals of a content browser to the property openPicker was last given. That
 * property is held weakly and written through setLinked, so a pick that arrives after its row has
 * gone is dropped.
 */
#include "RoadAssemblyLinkImageCallbacks.h"

#include <Framework/SharedPanels/ContentBrowserController.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Styles/Style.h>

#include <QCoreApplication>
#include <QString>

namespace kvon {

namespace {

constexpr int kRalicAssemblyStyle = 20;

} // namespace

RoadAssemblyLinkImageCallbacks::RoadAssemblyLinkImageCallbacks()
    : m_browser(std::make_unique<ContentBrowserController>())
{
    m_browser->styleClicked.connect([this](const std::string& id) { setLinked(id); });
    m_browser->selectedStyleChanged.connect([this](const std::string& id) {
        // Hidden before the write, so handlers of the value's change run with the browser already
        // dismissed.
        m_browser->hideContentBrowser();
        setLinked(id);
    });
}

RoadAssemblyLinkImageCallbacks::~RoadAssemblyLinkImageCallbacks()
{
    // The slots capture this, and the browser is destroyed after this body ends; disconnecting
    // first keeps late signals from calling into a dying object.
    m_browser->styleClicked.disconnect_all();
    m_browser->selectedStyleChanged.disconnect_all();
}

void RoadAssemblyLinkImageCallbacks::setLinked(const std::string& styleId)
{
    if (const auto linked = m_linked.lock())
        linked->setValue(Dom(styleId));
}

void RoadAssemblyLinkImageCallbacks::setStyleFilter(const std::string& filter)
{
    // styleFilter returns a reference to this member, so the caller may hand the very same string
    // back.
    if (&filter != &m_styleFilter)
        m_styleFilter = filter;
}

void RoadAssemblyLinkImageCallbacks::openPicker(const std::shared_ptr<Platform::Properties::Property>& value)
{
    if (!value)
        return;
    const std::vector<std::string> facets{
        QString::fromStdWString(Style::GetTypeName(StyleType(kRalicAssemblyStyle))).toStdString()};
    const std::string active = value->getValue().isString() ? value->getValue().asString() : std::string();
    const std::string title =
        QCoreApplication::translate("kvon::RoadAssemblyLinkImageCallbacks", "Select Assembly").toUpper().toStdString();
    m_browser->showContentBrowser(title, facets, active, m_styleFilter);
    // Linked after the browser is shown, so a style signal raised during opening does not write
    // the new row.
    m_linked = value;
}

} // namespace kvon
