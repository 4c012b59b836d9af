#include <UIPlatform/API/impl/Stack/StackClient.h>

#include <UIPlatform/API/LayoutManagement/IViewModelHelper.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>


namespace kvon {

using Platform::Properties::Property;
using uiplatform::stack::Stack;

StackClientPropertyDef::StackClientPropertyDef(const std::string& name, const std::string& title, int type,
                                               UnitType unitType)
    : m_name(name), m_title(title), m_type(type), m_unitType(unitType)
{
}

bool StackClient::IStackObserver::onStackClientRequest(const StackClient*, RequestType)
{
    return true;
}

bool StackClient::IStackObserver::onStackClientSetRows(const StackClient*, const std::shared_ptr<SharedPanel>&)
{
    return true;
}

void StackClient::IStackObserver::onMultiSelect(const std::vector<MultiSelectModelFactory>&) {}

struct StackClient::Private {
    int priority = 0;
    RequestType request = Release;
    std::unique_ptr<IStackObserver> stackObserver;
    bool registered = false;
    PanelLayoutTemplatesCollection* panels = nullptr;
    IViewModelHelper* viewModel = nullptr;
    std::function<void()> shownCallback;
    MultiSelectModelFactory multiSelectModelFactory;
    // The stack's relays into `panels`: they go with this client, since the
    // stack may outlive both (a model closed while a tool's panel is open).
    signals::connections relays;
};

StackClient::StackClient(int priority) : d(std::make_unique<Private>())
{
    d->priority = priority;
}

StackClient::~StackClient() = default;

void StackClient::getAvailableProperties(std::vector<StackClientPropertyDef>&) {}

std::wstring StackClient::customPanelSchemaJsonFilename()
{
    const std::shared_ptr<StackFeature> feature = StackFeature::Get();
    return (feature ? feature->rootPath() : std::wstring()) + L"CustomPanelSchema.json";
}

void StackClient::reset()
{
    if (d->panels) {
        d->panels->resetSettings();
        d->panels->resetCustomConfig();
    }
}

void StackClient::showPanelsAsync(PanelLayoutTemplatesCollection* panels, IViewModelHelper* viewModel,
                                  std::function<void()> shown)
{
    if (viewModel)
        viewModel->releaseConnections();
    // Whoever listened to the panels' window and key events, the next owner does.
    if (Stack* stack = Stack::Instance()) {
        stack->panelWindowDeactivated.disconnect_all(false);
        stack->panelWindowClosing.disconnect_all(false);
        stack->panelEnterKeyReleased.disconnect_all(false);
        stack->panelEscapeKeyReleased.disconnect_all(false);
    }
    if (!d->registered)
        return;
    if (viewModel && viewModel->hasData()) {
        d->panels = panels;
        d->viewModel = viewModel;
        d->shownCallback = std::move(shown);
        enableStack();
    } else {
        d->panels = nullptr;
        d->viewModel = nullptr;
        d->shownCallback = nullptr;
        releaseStack();
    }
}

bool StackClient::allowCustomization() const
{
    return true;
}

void StackClient::enableStack()
{
    if (!d->registered)
        return;
    if (const std::shared_ptr<StackFeature> feature = StackFeature::Get())
        feature->enableStack(this);
}

void StackClient::disableStack()
{
    if (!d->registered)
        return;
    if (const std::shared_ptr<StackFeature> feature = StackFeature::Get())
        feature->disableStack(this);
}

void StackClient::releaseStack()
{
    if (!d->registered)
        return;
    if (const std::shared_ptr<StackFeature> feature = StackFeature::Get())
        feature->releaseStack(this);
}

void StackClient::setRows(std::shared_ptr<SharedPanel>& panel, Rows&& rows)
{
    if (!d->registered)
        return;
    if (const std::shared_ptr<StackFeature> feature = StackFeature::Get())
        feature->setRows(this, panel, std::move(rows));
}

void StackClient::setStackObserver(std::unique_ptr<IStackObserver> observer)
{
    d->stackObserver = std::move(observer);
}

StackClient::IStackObserver* StackClient::getStackObserver() const
{
    return d->stackObserver.get();
}

PanelLayoutTemplatesCollection* StackClient::getPanels() const
{
    return d->panels;
}

IViewModelHelper* StackClient::getViewModelHelper() const
{
    return d->viewModel;
}

void StackClient::setMultiSelectModelFactory(MultiSelectModelFactory factory)
{
    if (!factory && !d->multiSelectModelFactory)
        return;
    d->multiSelectModelFactory = std::move(factory);
    if (const std::shared_ptr<StackFeature> feature = StackFeature::Get())
        feature->tickleIdleTimer();
}

void StackClient::resetMultiSelectModelFactory()
{
    if (!d->multiSelectModelFactory)
        return;
    d->multiSelectModelFactory = nullptr;
    if (const std::shared_ptr<StackFeature> feature = StackFeature::Get())
        feature->tickleIdleTimer();
}

const StackClient::MultiSelectModelFactory& StackClient::getMultiSelectModelFactory() const
{
    return d->multiSelectModelFactory;
}

bool StackClient::isRegistered() const
{
    return d->registered;
}

void StackClient::onRegistered(StackFeature&)
{
    d->registered = true;
}

void StackClient::onUnregistered(StackFeature&)
{
    d->registered = false;
}

int StackClient::getPriority() const
{
    return d->priority;
}

StackClient::RequestType StackClient::getRequest() const
{
    return d->request;
}

void StackClient::setRequest(RequestType request)
{
    d->request = request;
}

void StackClient::onStackEnabled()
{
    std::set<std::string> used;
    if (d->panels && d->viewModel) {
        if (Stack* stack = Stack::Instance()) {
            // The collection outlives its show (the caller's promise); the
            // next show drops these relays with every other handler, and so
            // does this client's end.
            PanelLayoutTemplatesCollection* panels = d->panels;
            signals::disconnect_all(d->relays);
            d->relays += stack->panelWindowDeactivated.connect([panels] { panels->windowDeactivated.emit(true); });
            d->relays += stack->panelWindowClosing.connect([panels] { panels->windowClosing.emit(true); });
            d->relays += stack->panelEnterKeyReleased.connect([panels] { panels->enterKeyReleased.emit(true); });
            d->relays += stack->panelEscapeKeyReleased.connect([panels] { panels->escapeKeyReleased.emit(true); });
        }
        d->panels->loadCustomConfig();
        d->panels->loadSettings();
        // Copied: a template's show may change the collection.
        const PanelLayoutTemplatesCollection::Templates templates = d->panels->panels();
        for (const auto& panelTemplate : templates)
            if (panelTemplate && panelTemplate->show(*this, *d->viewModel))
                used.insert(panelTemplate->panelTag());
    }

    if (Stack* stack = Stack::Instance()) {
        IViewModelHelper* model = d->viewModel;
        auto freed = [](const std::shared_ptr<Property>& property) {
            property->unbindAll();
            return property;
        };
        auto oneWay = [model](const std::shared_ptr<Property>& source, const std::shared_ptr<Property>& target) {
            source->bindOneWay(target, true);
            model->recordConnection(source, target.get());
        };

        const std::shared_ptr<Property> name = freed(stack->assetName());
        const std::shared_ptr<IViewModelProperty> modelName = model ? model->assetName() : nullptr;
        if (modelName && modelName->value()) {
            stack->setAssetNameEditable(modelName->editable() ? modelName->editable()->getValue().asBool(false)
                                                                : false);
            modelName->value()->bindOneWay(name, true);
            name->bindOneWay(modelName->value(), false);
            model->recordConnection(modelName->value(), name.get());
        } else {
            stack->setAssetName(Dom(" "));
            stack->setAssetNameEditable(false);
        }

        const std::shared_ptr<Property> tag = freed(stack->assetTag());
        if (const auto source = model ? model->assetDisplayName() : nullptr)
            oneWay(source, tag);
        else
            stack->setAssetTag(std::string());

        stack->setAssetID(model && model->assetID() ? model->assetID() : "");

        const std::shared_ptr<Property> type = freed(stack->assetType());
        if (const auto source = model ? model->stackTitle() : nullptr)
            oneWay(source, type);
        else
            stack->setAssetType(" ");

        const std::shared_ptr<Property> items = freed(stack->navigationItems());
        if (const auto source = model ? model->navigationItems() : nullptr)
            oneWay(source, items);
        else
            stack->setNavigationItems(Dom());

        const std::shared_ptr<Property> selection = freed(stack->navigationSelection());
        if (const auto source = model ? model->navigationSelection() : nullptr) {
            source->bind(selection, true);
            model->recordConnection(source, selection.get());
        } else {
            stack->setNavigationSelection(Dom());
        }
    }

    resetPanels(&used);
    if (d->shownCallback)
        d->shownCallback();
}

void StackClient::resetPanels(const std::set<std::string>* used)
{
    if (!d->registered)
        return;
    const std::shared_ptr<StackFeature> feature = StackFeature::Get();
    if (!feature)
        return;
    for (std::shared_ptr<SharedPanel> panel : feature->getSharedPanels())
        if (!used || !used->count(panel->tag()))
            feature->setRows(this, panel, Rows());
}

} // namespace kvon
