#include "RoadDrawToolBase.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_RoadsApp/ReverseRoadAlignmentFeaturizer.h>

#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>

#include <Framework/Services/DrawToolSettings.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Platform/Log.h>
#include <UIPlatform/API/UITooltipManager.h>

#include <QDir>
#include <QSettings>
#include <QString>

#include <utility>
#include <vector>

namespace kvon {

namespace {

const QString useElementBasedRoadLayoutKey = QStringLiteral("UseElementBasedRoadLayout");

QSettings* roadDrawToolUserSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

} // namespace

RoadDrawToolBase::RoadDrawToolBase(std::shared_ptr<DrawToolSettings> settings, QObject* parent)
    : DesignGeometryDrawToolBase(std::move(settings), parent)
{
}

RoadDrawToolBase::~RoadDrawToolBase()
{
    signals::disconnect_all(connections, true);
}

bool RoadDrawToolBase::isElementBasedLayout() const
{
    return elementBasedLayout;
}

void RoadDrawToolBase::setUseElementBasedLayout(bool elementBased)
{
    if (elementBased == elementBasedLayout)
        return;
    elementBasedLayout = elementBased;
    if (m_controller)
        m_controller->setConfigurator(createConfigurator());
    m_featurePropertyConfigurator = createFeaturePropertyConfigurator();
}

bool RoadDrawToolBase::readUseElementBasedLayout(const QSettings* settings)
{
    return settings && settings->value(useElementBasedRoadLayoutKey, false).toBool();
}

void RoadDrawToolBase::writeUseElementBasedLayout(QSettings* settings, bool elementBased)
{
    if (settings && readUseElementBasedLayout(settings) != elementBased)
        settings->setValue(useElementBasedRoadLayoutKey, elementBased);
}

std::unique_ptr<DesignGeometryFeaturizerBase> RoadDrawToolBase::createFeaturizer() const
{
    KvonView* view = View();
    Database* database = view ? view->Db() : nullptr;
    if (!database)
        return nullptr;
    std::unique_ptr<RoadAlignmentFeaturizer> road;
    if (isPrepend())
        road = std::make_unique<ReverseRoadAlignmentFeaturizer>(database);
    else
        road = std::make_unique<RoadAlignmentFeaturizer>(database);
    // A featurizer made when the drawing continues a road keeps what the
    // panel and the tool chose for the one it replaces.
    if (const auto* current =
            m_controller ? dynamic_cast<const RoadAlignmentFeaturizer*>(m_controller->featurizer()) : nullptr) {
        road->setOverrideStyle(current->getOverrideStyle());
        road->setName(current->getName());
        road->setAssemblyReferences(current->assemblyReferences());
        road->setRoadDesignStandards(current->getRoadDesignStandards());
        std::wstring function;
        if (current->getFunction(function))
            road->setFunction(function);
        double speed = 0.0;
        if (current->getDefaultDesignSpeed(speed))
            road->setDefaultDesignSpeed(speed);
    }
    return road;
}

std::unique_ptr<DesignGeometry::IDesignGeometryStateConfigurator> RoadDrawToolBase::createConfigurator() const
{
    auto configurator = std::make_unique<DesignGeometry::DesignGeometryStateConfigurator>();
    // Numbers and flags as the core's layout actions; the core offers those
    // it has, in this order.
    const std::vector<std::pair<int, bool>> actions =
        isElementBasedLayout()
            ? std::vector<std::pair<int, bool>>{{7, false}, {1, true}, {6, false}, {3, false}, {0, false}}
            : std::vector<std::pair<int, bool>>{{9, false}, {8, false}};
    if (isElementBasedLayout())
        configurator->setElementTransitionRule(3);
    for (const auto& [action, startWith] : actions)
        configurator->addAction(static_cast<DesignGeometryLayoutAction>(action), startWith);
    configurator->setCheckArcLessThan180(true);
    return configurator;
}

std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator> RoadDrawToolBase::createFeaturePropertyConfigurator() const
{
    KvonApplication* app = KvonApplication::Instance();
    QString resources = QDir::fromNativeSeparators(app ? app->GetResourceDataPath() : QString());
    if (!resources.isEmpty() && !resources.endsWith(QLatin1Char('/')))
        resources += QLatin1Char('/');
    auto configurator =
        std::make_shared<DesignGeometry::FeaturePropertyConfigurator>(resources.toStdWString(), L"roads.config");
    const auto text = [](const char* value) { return Dom(std::string(value)); };
    configurator->addDom("_totalLength", text("On"));
    configurator->addDom("_gripPoint", text("Off"));
    configurator->addDom("_aValue", text("Off"));
    configurator->addDom("_midMarkupPt", text("Off"));
    configurator->addDom("_typeOfClueAtStartDom", text("Off"));
    configurator->addDom("_typeOfClueAtEndDom", text("Off"));
    if (isElementBasedLayout())
        configurator->addDom("_piGrip", text("Off"));
    return configurator;
}

void RoadDrawToolBase::setFeaturizerOverrideStyle(const std::wstring& style, const Dom& assemblyReferences)
{
    auto* featurizer = m_controller ? dynamic_cast<RoadAlignmentFeaturizer*>(m_controller->featurizer()) : nullptr;
    if (!featurizer)
        return;
    featurizer->setOverrideStyle(style);
    featurizer->setAssemblyReferences(assemblyReferences);
}

void RoadDrawToolBase::setup()
{
    elementBasedLayout = readUseElementBasedLayout(roadDrawToolUserSettings());
    DesignGeometryDrawToolBase::setup();
    if (m_controller && m_creationCurve) {
        m_controller->setDefaultCurveValues(*m_creationCurve);
        m_controller->setDesignSpeed(m_creationSpeed);
    }
    if (auto* road = m_controller ? dynamic_cast<RoadAlignmentFeaturizer*>(m_controller->featurizer()) : nullptr) {
        road->setRoadDesignStandards(m_creationStandards);
        road->setFunction(m_creationFunction);
        road->setDefaultDesignSpeed(m_creationDefaultSpeed);
    }
    if (m_controller)
        connections += m_controller->geometryChanged.connect([this] { onDrawnGeometryChanged(); });
    // A curve cut to fit its tangents, on the bar at the foot of the window
    // long enough to read after the road is done.
    if (m_controller)
        connections += m_controller->curveCut.connect([](const std::string& note) {
            uiplatform::service::UITooltipManager::ShowBottomTip(MessageBarType::eWarning,
                                                                 QString::fromStdString(note).toStdWString(), 8000);
        });
}

void RoadDrawToolBase::onDrawnGeometryChanged()
{
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    auto* road = m_controller ? dynamic_cast<RoadAlignmentFeaturizer*>(m_controller->featurizer()) : nullptr;
    if (!context || !road)
        return;
    road->updateObjectModel();
    context->fireConstraintsModified(false, false);
    context->fireProfileViewZoomExtents();
}

void RoadDrawToolBase::teardown()
{
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->deactivateRoadModel(true);
    signals::disconnect_all(connections, false);
    if (m_controller) {
        m_creationCurve = m_controller->defaultCurveValues();
        m_creationSpeed = m_controller->designSpeed();
    }
    if (auto* road = m_controller ? dynamic_cast<RoadAlignmentFeaturizer*>(m_controller->featurizer()) : nullptr) {
        m_creationStandards = road->getRoadDesignStandards();
        if (!road->getFunction(m_creationFunction))
            m_creationFunction.clear();
        if (!road->getDefaultDesignSpeed(m_creationDefaultSpeed))
            m_creationDefaultSpeed = 0.0;
    }
    DesignGeometryDrawToolBase::teardown();
    writeUseElementBasedLayout(roadDrawToolUserSettings(), elementBasedLayout);
}

void RoadDrawToolBase::unhighlightFeature()
{
    if (hasHighlightedFeature())
        if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
            context->deactivateRoadModel(true);
    DesignGeometryDrawToolBase::unhighlightFeature();
}

void RoadDrawToolBase::logWendleData() const
{
    const wchar_t* const failed = L"Failed to log Wendle data for road creation based on FPS. ";
    const DrawToolSettings* settings = Settings().get();
    const auto* road =
        m_controller ? dynamic_cast<const RoadAlignmentFeaturizer*>(m_controller->featurizer()) : nullptr;
    if (!road || !settings) {
        KVON_LOG(Log::Warning, failed);
        return;
    }
    const bool component = settings->componentBased();
    const std::wstring prefix = component ? L"Pravo.ComponentRoad." : L"Pravo.DesignRoad.";
    Analytics::Waypoint waypoint(prefix + L"Create", prefix + L"Create.Input");
    const std::wstring style = DrawStyle();
    waypoint.addAttribute(prefix + (component ? L"Assembly.Name" : L"Style.Name"), style);
    const bool elementBased = isElementBasedLayout();
    if (component) {
        waypoint.addAttribute(prefix + L"CreateMethod.IsElementBased", elementBased);
        const QStringList parts = QString::fromStdWString(style).split(QLatin1Char('/'));
        if (parts.size() >= 2)
            waypoint.addAttribute(prefix + L"Assembly.IsCustom", parts[1] == QLatin1String("Custom"));
    }
    waypoint.addAttribute(prefix + L"DesignStandards", road->getRoadDesignStandards());
    std::wstring function;
    if (road->getFunction(function))
        waypoint.addAttribute(prefix + L"Function", function);
    double speed = 0.0;
    if (road->getDefaultDesignSpeed(speed))
        waypoint.addAttribute(prefix + L"DesignSpeed", speed);
    const DesignGeometry::DrawToolControllerWendleData& usage = m_controller->wendleData();
    waypoint.addAttribute(prefix + L"CreationActionCount", usage.getCreationActionCount());
    if (elementBased) {
        waypoint.addAttribute(prefix + L"ActionChangeCount", usage.getActionChangeCount());
        const std::string first = usage.getFirstNewCurveType(isPrepend());
        waypoint.addAttribute(prefix + L"FirstNewElementType", QString::fromStdString(first).toStdWString());
    }
    for (const auto& [name, count] : usage.getPropertyUsageData())
        waypoint.addAttribute(prefix + name, count);
    Analytics::WaypointReached(waypoint);
}

} // namespace kvon
