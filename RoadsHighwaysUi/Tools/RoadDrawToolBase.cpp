#include "RoadDrawToolBase.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>

#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>

#include <QSettings>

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
    return database ? std::make_unique<RoadAlignmentFeaturizer>(database) : nullptr;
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
}

void RoadDrawToolBase::teardown()
{
    signals::disconnect_all(connections, false);
    if (m_controller) {
        m_creationCurve = m_controller->defaultCurveValues();
        m_creationSpeed = m_controller->designSpeed();
    }
    DesignGeometryDrawToolBase::teardown();
    writeUseElementBasedLayout(roadDrawToolUserSettings(), elementBasedLayout);
}

} // namespace kvon
