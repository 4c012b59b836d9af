#include "StackModule.h"

#include <Framework/Analytics/StackLogger.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SharedPanels/WidgetWrapper.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>

#include <GyrantUI/KvonGyrantManager.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QObject>
#include <QWidget>

namespace kvon {

namespace {

using uiplatform::service::UIPlatform;
using uiplatform::stack::Stack;

KvonView* stackActiveView()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

void stackSetOffsets(int horizontal)
{
    KvonView* view = stackActiveView();
    if (KvonGyrantManager* manager = view ? view->gyrantManager() : nullptr)
        manager->adjustScreenOffsets(horizontal, 0);
    // The heads-up display along the same edge steps aside as the cube does.
    if (HUDBaseGizmo* hud = view ? view->HUD() : nullptr) {
        Dom arguments = Dom::Array();
        arguments.append(Dom(-horizontal));
        hud->CallActionScript("SetReservedRight", arguments);
    }
}

} // namespace

StackModule::StackModule() = default;

StackModule::~StackModule()
{
    dropConnections();
}

void StackModule::dropConnections()
{
    signals::disconnect_all(m_connections, true);
    for (const QMetaObject::Connection& c : m_qtConnections)
        QObject::disconnect(c);
    m_qtConnections.clear();
}

void StackModule::onLoad()
{
    if (!StackFeature::IsFeatureEnabled())
        return;
    KvonView* view = stackActiveView();
    if (!view)
        return;
    KvonDocument* doc = view->Document();
    dropConnections(); // a second load must not double them

    // One stack feature at a time: a feature of the same name would not
    // register, while making it replaced the stack under the one that stays.
    if (UIPlatform::IsInitialized() && StackFeature::Get())
        UIPlatform::Instance().unregisterFeature(StackFeature::FEATURE_NAME);
    // The active view as the stack feature's root widget.
    auto root = std::make_shared<WidgetWrapper>(view);
    const std::wstring folder = (doc ? doc->GetUnverPath() : std::wstring()) + L"Stack/";
    auto feature = std::make_shared<StackFeature>(root, folder);
    m_feature = feature;
    UIPlatform::RegisterFeatureOnInit(std::move(feature));

    if (Stack* stack = Stack::Instance()) {
        m_logger = std::make_unique<StackLogger>(stack);
        stack->visible()->bindChanged(this, [this](const Platform::Properties::Property*, const Dom&) { updateOffsets(); });
        stack->docked()->bindChanged(this, [this](const Platform::Properties::Property*, const Dom&) { updateOffsets(); });
        m_connections += stack->geometryChanged.connect([this] { updateOffsets(); });
    }
    if (std::shared_ptr<StackFeature> feature = StackFeature::Get())
        m_connections += feature->rootPathContentChanged.connect([this] { onConfigurationChanged(); });

    if (doc) {
        m_qtConnections.push_back(
            QObject::connect(doc, &KvonDocument::UndoCompleted, doc, [this] { reloadConfiguration(); }));
        m_qtConnections.push_back(
            QObject::connect(doc, &KvonDocument::RedoCompleted, doc, [this] { reloadConfiguration(); }));
        if (KvonModel* kvonModel = doc->Model())
            m_qtConnections.push_back(
                QObject::connect(kvonModel, &KvonModel::ModelSynced, doc, [this] { reloadConfiguration(); }));
    }
    updateOffsets();
}

void StackModule::onUnload()
{
    dropConnections();
    if (!UIPlatform::IsInitialized())
        return;
    stackSetOffsets(0);
    if (Stack* stack = Stack::Instance()) {
        stack->docked()->unbind(this);
        stack->visible()->unbind(this);
    }
    // Another session's feature stays.
    const std::shared_ptr<StackFeature> registered = StackFeature::Get();
    if (registered && registered == m_feature.lock())
        UIPlatform::Instance().unregisterFeature(StackFeature::FEATURE_NAME);
    m_feature.reset();
}

void StackModule::updateOffsets()
{
    Stack* stack = Stack::Instance();
    if (!stack)
        return;
    const bool visible = stack->getVisible();
    const bool hover = stack->isHoverAreaVisible() && !visible;
    const bool docked = (hover || visible) && stack->getDocked();
    const BBox<2, int> bounds = hover ? stack->getHoverAreaBounds() : stack->getBounds();
    stackSetOffsets(docked ? bounds.min[0] - bounds.max[0] : 0);
}

void StackModule::onConfigurationChanged()
{
    if (m_reloading)
        return;
    KvonView* view = stackActiveView();
    if (KvonDocument* doc = view ? view->Document() : nullptr)
        doc->UndoCheckpoint(QStringLiteral("Stack configuration changed"), UndoType_NoTileCache);
}

void StackModule::reloadConfiguration()
{
    m_reloading = true;
    try {
        if (std::shared_ptr<StackFeature> feature = StackFeature::Get())
            feature->onRootPathContentChanged();
    } catch (...) {
        m_reloading = false;
        throw;
    }
    m_reloading = false;
}

} // namespace kvon
