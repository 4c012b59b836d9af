#include "RoadComponentSelectionSetHelper.h"

#include "RoadComponentViewModelHelper.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Styles/parametric/CatalogManager.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>

#include <QString>

namespace kvon {

using AppLayer::InteractionContext;

RoadComponentSelectionSetHelper::RoadComponentSelectionSetHelper(KvonDocument& document, int)
    : SimpleSelectionSetHelper(document, false)
    , m_viewModelHelper(std::make_unique<RoadComponentViewModelHelper>(&document))
{
    if (InteractionContext* context = document.GetInteractionContext())
        QObject::connect(context, SIGNAL(componentRoadSubSelectionChanged()), this, SLOT(onSubSelectionChanged()),
                         Qt::QueuedConnection);
    if (const auto reactors = document.bridgeReactors()) {
        const auto reactor =
            reactors->installNewReactor(BridgeFrameworkReactors::ULVAR_CONTENT_PICKER_REFRESH_CATTYPE, Dom(-1));
        if (reactor) {
            reactor->bindChanged(this, [this](const Platform::Properties::Property*, const Dom& value) {
                onContentPickerRefresh(value);
            });
            m_reactor = reactor;
        }
    }
}

RoadComponentSelectionSetHelper::~RoadComponentSelectionSetHelper()
{
    unload();
}

void RoadComponentSelectionSetHelper::setPanelTemplates(const Templates& templates)
{
    if (&templates != &m_templates)
        m_templates = templates;
}

std::shared_ptr<PanelLayoutTemplatesCollection> RoadComponentSelectionSetHelper::templatesForAsset()
{
    const std::string id = m_viewModelHelper ? m_viewModelHelper->assetID() : std::string();
    if (id.empty())
        return nullptr;
    return m_templates[id];
}

void RoadComponentSelectionSetHelper::showPanels()
{
    if (!m_viewModelHelper)
        return;
    const auto templates = templatesForAsset();
    if (templates && !templates->panels().empty())
        templates->showPanelsAsync(*m_viewModelHelper, {});
}

void RoadComponentSelectionSetHelper::onSubSelectionChanged()
{
    KvonDocument* doc = document();
    if (!m_viewModelHelper || !doc)
        return;
    ClassFeatureID selected;
    doc->GetSingleSelectedFeature(selected);
    const Database* db = doc->Model() ? doc->Model()->Db() : nullptr;
    InteractionContext* context = doc->GetInteractionContext();
    // A road is selected by its road row or by its definition; its
    // components belong to the definition.
    if (db && selected.isValid() && db->GetClassType(selected.classID) == ClassType_Road)
        selected = ConstraintUtils::getConstrainedDefIDFromRoadID(db, selected);
    const bool road =
        db && selected.isValid() && db->GetClassType(selected.classID) == ClassType_ConstrainedDefinition;
    if (road && context && context->isRoadComponentSubSelected()) {
        m_viewModelHelper->setComponent(selected);
        m_viewModelHelper->refreshAssetID();
        showPanels();
    } else {
        m_viewModelHelper->clear();
    }
    ISelectionSetHelper::onSelectionChanged();
}

void RoadComponentSelectionSetHelper::onContentPickerRefresh(const Dom& value)
{
    int type = -1;
    if (value.isInt())
        type = int(value.asInt());
    else if (value.isString())
        type = int(ParametricPartCatalog::CatalogManager::StringToCatalogType(QString::fromStdString(value.asString()).toStdWString()));
    if (type == 6)
        onSubSelectionChanged();
}

void RoadComponentSelectionSetHelper::unload()
{
    m_viewModelHelper.reset();
    m_templates.clear();
    if (KvonDocument* doc = document())
        if (InteractionContext* context = doc->GetInteractionContext())
            QObject::disconnect(context, SIGNAL(componentRoadSubSelectionChanged()), this,
                                SLOT(onSubSelectionChanged()));
    if (const auto reactor = m_reactor.lock())
        reactor->unbind(this);
    m_reactor.reset();
}

} // namespace kvon
