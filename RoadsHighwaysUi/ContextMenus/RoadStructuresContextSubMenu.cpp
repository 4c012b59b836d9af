/*
 * Fills the road menu with its structure items and turns a click into a request on the document's
 * structure creation property. createProperty() is the single way to that property: the
 * constructor binds to it to refresh the stationing, getAssetMenus() enables the items by it, and
 * addStructure() writes the request into it. The lookup is repeated at each step, since the
 * document can stop offering the property in between.
 */
#include "RoadStructuresContextSubMenu.h"

#include "RoadMenuSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Properties/Property.h>

namespace kvon {

const char* const RoadStructuresContextSubMenu::NotAvailable = "Adding a structure is not available yet.";

RoadStructuresContextSubMenu::RoadStructuresContextSubMenu(std::shared_ptr<IDesignGeometryDef> designGeometry,
                                                           NavToolBase* tool)
    : DesignGeometryContextMenuHandlerUi(std::move(designGeometry), tool)
{
    // A menu built without the property stays unbound for its whole life, even if later lookups
    // find one.
    const auto property = createProperty();
    if (!property)
        return;
    m_bound = property;
    // Keyed by this, the key the destructor unbinds with; the callback captures nothing, so it
    // never touches the menu.
    property->bindChanged(this, [](const Platform::Properties::Property* changed, const Dom&) {
        if (changed && changed->getName() == BridgeFrameworkReactors::BR_STRUCTURE_CREATE_NEW)
            roadmenu::rebuildHorizontalStationing();
    });
}

// The binding goes with the menu, so each change rebuilds once.
RoadStructuresContextSubMenu::~RoadStructuresContextSubMenu()
{
    if (const auto property = m_bound.lock())
        property->unbind(this);
}

// Walks tool, view, document and reactors, and yields null as soon as one of them is absent.
std::shared_ptr<Platform::Properties::Property> RoadStructuresContextSubMenu::createProperty() const
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    KvonDocument* document = view ? view->Document() : nullptr;
    const auto reactors = document ? document->bridgeReactors() : nullptr;
    return reactors ? reactors->getProperty(BridgeFrameworkReactors::BR_STRUCTURE_CREATE_NEW) : nullptr;
}

unsigned RoadStructuresContextSubMenu::getAssetMenus(const Dom&)
{
    const bool offered = static_cast<bool>(createProperty());
    addMenu("AddBridge", "Bridge", [this](const Dom&) { return addStructure(ModelCore::FeatureType_Bridge); },
            std::string(), offered);
    KvonApplication* app = KvonApplication::Instance();
    const Database* db = app ? app->GetActiveModelDb() : nullptr;
    if (!db || !db->IsTessalyMode())
        return 1;
    addMenu("AddTunnel", "Tunnel", [this](const Dom&) { return addStructure(ModelCore::FeatureType_Tunnel); },
            std::string(), offered);
    // Disabled items count as well: two in a Tessaly-mode model, one otherwise or with no active
    // database.
    return 2;
}

bool RoadStructuresContextSubMenu::addStructure(ModelCore::FeatureType type)
{
    const auto road = roadmenu::activeRoad();
    if (!m_tool || !m_tool->View() || !road)
        return false;
    const auto property = createProperty();
    if (!property) {
        roadmenu::refuse(NotAvailable);
        return false;
    }
    property->setValue(BridgeFrameworkReactors::createAssetMousePointRequest(road->id(), type, -1, -1));
    return true;
}

} // namespace kvon
