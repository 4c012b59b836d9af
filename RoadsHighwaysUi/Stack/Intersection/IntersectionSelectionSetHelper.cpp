#include "IntersectionSelectionSetHelper.h"

#include "CurbReturnTypePickerCallback.h"
#include "DesignVehiclePickerCallback.h"
#include "IntersectionViewModelHelper.h"
#include "JunctionTypePickerCallback.h"
#include "TransitionTypePickerCallback.h"

#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/IntersectionViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/TurningZoneViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/WideningZoneViewModel.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>

#include <QCoreApplication>

namespace kvon::Stack::Intersection {

using ViewModels::Intersection::IntersectionViewModel;
using ViewModels::Intersection::TurningZoneViewModel;
using ViewModels::Intersection::WideningZoneViewModel;

IntersectionSelectionSetHelper::IntersectionSelectionSetHelper(KvonDocument& document)
    : SimpleSelectionSetHelper(document, false),
      m_viewModelHelper(std::make_shared<IntersectionViewModelHelper>(&document))
{
    initValueTexts();
    connect(AssetSelectionContextService::Instance(), &AssetSelectionContextService::selectionContextChanged, this,
            &IntersectionSelectionSetHelper::onSelectionContextChanged);
    KvonApplication* app = KvonApplication::Instance();
    if (KvonView* view = app ? app->ActiveDocumentView() : nullptr)
        if (ToolManager* tools = view->GetToolManager())
            connect(tools, &ToolManager::ActiveToolHasChanged, this,
                    &IntersectionSelectionSetHelper::onActiveToolHasChanged);
}

IntersectionSelectionSetHelper::~IntersectionSelectionSetHelper() = default;

std::string IntersectionSelectionSetHelper::Tr(const char* text)
{
    return QCoreApplication::translate("kvon::IntersectionStack", text).toUtf8().toStdString();
}

const char* IntersectionSelectionSetHelper::AssetTypeName(int kind)
{
    switch (kind) {
    case IntersectionViewModelHelper::TurningZoneKind: return "TURNING_ZONE";
    case IntersectionViewModelHelper::WideningZoneKind: return "WIDENING_ZONE";
    case IntersectionViewModelHelper::LaneGroupKind: return "LANE_GROUP";
    default: return "INTERSECTION";
    }
}

void IntersectionSelectionSetHelper::addValueText(TextMap& texts, TextMap& values, const char* value)
{
    const std::string text = Tr(value);
    texts[value] = text;
    values[text] = value;
}

void IntersectionSelectionSetHelper::initValueTexts()
{
    for (const char* value : {IntersectionViewModel::kstr_junctionTypeEnum_Intersection,
                              IntersectionViewModel::kstr_junctionTypeEnum_Roundabout})
        addValueText(m_junctionTypeTexts, m_junctionTypeValues, value);
    for (const char* value : {TurningZoneViewModel::kstr_curveTypeEnum_simpleCurve,
                              TurningZoneViewModel::kstr_curveTypeEnum_simpleCurveWithTaper})
        addValueText(m_curveTypeTexts, m_curveTypeValues, value);
    for (const char* value :
         {WideningZoneViewModel::kstr_transitionTypeEnum_linear, WideningZoneViewModel::kstr_transitionTypeEnum_CTC,
          WideningZoneViewModel::kstr_transitionTypeEnum_CCRevC, WideningZoneViewModel::kstr_transitionTypeEnum_CRevC})
        addValueText(m_transitionTypeTexts, m_transitionTypeValues, value);
}

bool IntersectionSelectionSetHelper::isIntersection(const ClassFeatureID& id) const
{
    KvonDocument* doc = document();
    const Database* db = doc && doc->Model() ? doc->Model()->Db() : nullptr;
    return db && id.classID != -1 && id.featureID != -1 && db->GetClassType(id.classID) == ClassType_Intersection;
}

void IntersectionSelectionSetHelper::onSelectionChanged()
{
    ClassFeatureID id(-1, -1);
    if (KvonDocument* doc = document())
        doc->GetSingleSelectedFeature(id);
    if (isIntersection(id)) {
        AssetSelectionContextService::Instance()->changeContext(QStringLiteral("/intersection"), id);
        return;
    }
    m_viewModelHelper->clear();
    ISelectionSetHelper::onSelectionChanged();
}

void IntersectionSelectionSetHelper::onActiveToolHasChanged(kvon::Tool*)
{
    onSelectionChanged();
}

void IntersectionSelectionSetHelper::clearAndShow()
{
    m_viewModelHelper->clear();
    showPanels(false);
}

void IntersectionSelectionSetHelper::onSelectionContextChanged(QString newCtx, QMap<QString, QVariant> newParams,
                                                               QString, QMap<QString, QVariant>)
{
    if (!newCtx.startsWith(QLatin1String("/intersection")) || !newParams.contains(QStringLiteral("cid"))
        || !newParams.contains(QStringLiteral("fid")) || newCtx.contains(QLatin1String("roundabout"))) {
        clearAndShow();
        // An undo rebuilds the edit gizmos, which resets the context while
        // the junction stays selected: its stack comes back, as after a
        // selection.
        if (newCtx == QLatin1String("/"))
            QMetaObject::invokeMethod(this, [this] { onSelectionChanged(); }, Qt::QueuedConnection);
        return;
    }
    const ClassFeatureID id = AssetSelectionContextService::ClassFeatureIDFromParams(newParams);
    if (!isIntersection(id)) {
        clearAndShow();
        return;
    }
    const auto has = [&newParams](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            if (!newParams.contains(QLatin1String(key)))
                return false;
        return true;
    };
    const int region = newParams.value(QStringLiteral("region_index")).toInt();
    const bool incoming = newParams.value(QStringLiteral("isIncoming")).toBool();
    using H = IntersectionViewModelHelper;
    if (newCtx.startsWith(QLatin1String("/intersection/region")) && has({"region_index"}))
        m_viewModelHelper->setContext(id, H::TurningZoneKind, region, true, 0);
    else if (newCtx.startsWith(QLatin1String("/intersection/widening")) && has({"region_index", "isIncoming"}))
        m_viewModelHelper->setContext(id, H::WideningZoneKind, region, incoming, 0);
    else if (newCtx.startsWith(QLatin1String("/intersection/centerTurnLane"))
             && has({"region_index", "isIncoming", "centerTurnLaneCount"})
             && newParams.value(QStringLiteral("centerTurnLaneCount")).toInt() > 0)
        m_viewModelHelper->setContext(id, H::WideningZoneKind, region, incoming, 1);
    else if (newCtx.startsWith(QLatin1String("/intersection/laneGroup")) && has({"region_index", "isIncoming"}))
        m_viewModelHelper->setContext(id, H::LaneGroupKind, region, incoming, 0);
    else
        m_viewModelHelper->setContext(id, H::IntersectionKind, -1, true, 0);
    showPanels(false);
}

void IntersectionSelectionSetHelper::showPanels(bool refresh)
{
    const std::shared_ptr<PanelLayoutTemplatesCollection>& collection =
        m_templates[AssetTypeName(m_viewModelHelper->kind())];
    if (!collection)
        return;
    // Another asset type: the stack lets go of the rows shown before, which
    // it would otherwise keep beside the new ones.
    if (m_shown && m_shown != collection && m_shown->stackClient())
        m_shown->stackClient()->releaseStack();
    m_shown = collection;
    if (refresh)
        m_viewModelHelper->refresh();
    collection->showPanelsAsync(*m_viewModelHelper, {});
}

ClassFeatureID IntersectionSelectionSetHelper::currentJunctionId() const
{
    return m_viewModelHelper->junctionId();
}

std::shared_ptr<uiplatform::controls::IStylePreviewControlCallbackHandler>
IntersectionSelectionSetHelper::createCallbackHandler(const std::string& propertyName,
                                                      const std::string& representation)
{
    if (propertyName == IntersectionViewModel::kstr_designVehicle)
        return std::make_shared<DesignVehiclePickerCallback>();
    if (propertyName == IntersectionViewModel::kstr_junctionType)
        return std::make_shared<JunctionTypePickerCallback>(m_junctionTypeTexts);
    if (propertyName == TurningZoneViewModel::kstr_curveType)
        return std::make_shared<CurbReturnTypePickerCallback>(m_curveTypeTexts);
    if (propertyName == WideningZoneViewModel::kstr_transitionType)
        return std::make_shared<TransitionTypePickerCallback>(m_transitionTypeTexts);
    KVON_LOG(Log::Warning, "IntersectionStyleControlCallbackFactory: unknown property name: " << propertyName << "@"
                                                                                              << representation);
    return nullptr;
}

} // namespace kvon::Stack::Intersection
