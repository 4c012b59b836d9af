#include "DesignGeometryDrawToolBase.h"

#include "MarkupGizmoBindingHandler.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgrHolder.h>
#include <Framework/KvonView.h>
#include <Framework/Services/DrawToolSettings.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>

namespace kvon {

DesignGeometryDrawToolBase::DesignGeometryDrawToolBase(QObject* parent)
    : DrawToolBase(parent)
{
}

DesignGeometryDrawToolBase::DesignGeometryDrawToolBase(std::shared_ptr<DrawToolSettings> settings, QObject* parent)
    : DrawToolBase(std::move(settings), parent)
{
    setObjectName(QStringLiteral("DesignGeometryDrawTool.%1")
                      .arg(Settings() ? QString::fromStdWString(Settings()->toolName()) : QString(), 0,
                           QLatin1Char(' ')));
}

DesignGeometryDrawToolBase::~DesignGeometryDrawToolBase()
{
    signals::disconnect_all(m_controllerConnections);
    adoptUiManager(nullptr);
}

void DesignGeometryDrawToolBase::setup()
{
    signals::disconnect_all(m_controllerConnections);
    const bool area = Settings() && Settings()->geometryType() == GeometryBuffer::GeometryType(3);
    m_controller = std::make_shared<DesignGeometry::DrawToolController>(
        createFeaturizer(), area ? DesignGeometry::GeometryKind::Area : DesignGeometry::GeometryKind::Line);
    m_controller->setConfigurator(createConfigurator());
    m_controllerConnections += m_controller->actionChanged.connect([this] { onActionChanged(); });
}

void DesignGeometryDrawToolBase::teardown()
{
    signals::disconnect_all(m_controllerConnections);
    adoptUiManager(nullptr);
    m_controller.reset();
    m_highlighted = ObjectInfo();
}

void DesignGeometryDrawToolBase::unhighlightFeature()
{
    m_highlighted = ObjectInfo();
    adoptUiManager(nullptr);
}

void DesignGeometryDrawToolBase::adoptUiManager(std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> manager)
{
    if (m_uiManager == manager)
        return;
    if (m_uiManager)
        FeaturePropertyUiHandlerMgrHolder::Instance().unregUIManager(m_uiManager.get());
    m_uiManager = std::move(manager);
    if (m_uiManager)
        FeaturePropertyUiHandlerMgrHolder::Instance().regUIManager(m_uiManager);
}

void DesignGeometryDrawToolBase::markFinished()
{
    m_finishMarked = true;
}

std::unique_ptr<DesignGeometry::IDesignGeometryStateConfigurator> DesignGeometryDrawToolBase::createConfigurator() const
{
    return std::make_unique<DesignGeometry::DesignGeometryStateConfigurator>();
}

std::unique_ptr<DesignGeometryFeaturizerBase> DesignGeometryDrawToolBase::createFeaturizer() const
{
    KvonView* view = View();
    Database* database = view ? view->Db() : nullptr;
    return database ? std::make_unique<DesignGeometryFeaturizerBase>(database) : nullptr;
}

std::shared_ptr<DesignGeometry::FeaturePropertyConfigurator>
DesignGeometryDrawToolBase::createFeaturePropertyConfigurator() const
{
    return std::make_shared<DesignGeometry::FeaturePropertyConfigurator>();
}

std::shared_ptr<DesignGeometryDrawToolBase::CustomBindingHandlers>
DesignGeometryDrawToolBase::createCustomBindingHandlers() const
{
    std::shared_ptr<CustomBindingHandlers> out;
    if (m_featurePropertyConfigurator && m_featurePropertyConfigurator->isSectionOn("_markupDataPoints")) {
        out = std::make_shared<CustomBindingHandlers>();
        (*out)["_markupDataPoints"].push_back(
            std::make_shared<DesignGeometry::MarkupGizmoBindingHandler>(0.0, true, Color(), 1.4, false, std::wstring()));
    }
    return out;
}

std::shared_ptr<std::map<std::string, Dom>> DesignGeometryDrawToolBase::getUiStyleConfigureOverrides() const
{
    auto out = std::make_shared<std::map<std::string, Dom>>();
    (*out)["VisibleRange"] = Dom(std::string());
    (*out)["_viewDirection"] = Dom(std::string("All"));
    return out;
}

bool DesignGeometryDrawToolBase::forceGeometryClosed() const
{
    return m_controller && Settings() && Settings()->geometryType() == GeometryBuffer::GeometryType(3);
}

DesignGeometryUI::ViewChangeInfo DesignGeometryDrawToolBase::getViewInfo(float x, float y, double time)
{
    DesignGeometryUI::ViewChangeInfo info;
    info.planView = isPlanView();
    info.planViewChanged = info.planView != m_lastPlanView;
    const float scale = currentScreenScale();
    const float change = m_lastScreenScale != 0.0f ? std::fabs(scale - m_lastScreenScale) / m_lastScreenScale : 0.11f;
    info.scaleChanged = change > 0.1f;
    info.screenScale = info.scaleChanged ? scale : m_lastScreenScale;
    info.mouseX = x;
    info.mouseY = y;
    info.time = time;
    info.flag = false;
    info.viewAngle = 0.0;
    return info;
}

float DesignGeometryDrawToolBase::currentScreenScale() const
{
    return 1.0f;
}

} // namespace kvon
