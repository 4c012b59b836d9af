#include "SimpleStackClient.h"

#include "DbModelHelper.h"
#include "SelectionSetHelper.h"

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>

#include <UIPlatform/API/LayoutManagement/IViewModelHelper.h>
#include <UIPlatform/API/LayoutManagement/IViewModelProperty.h>
#include <UIPlatform/API/SharedPanels/PanelsConfigModel.h>

namespace kvon {

// The foreign view model in front, the client's database model behind it.
class SimpleStackClient::Wrapper : public IViewModelHelper {
public:
    explicit Wrapper(IViewModelHelper* fallback) : m_fallback(fallback) {}

    IViewModelHelper* wrapped = nullptr; // not owned

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& panel) override
    {
        if (wrapped) {
            std::shared_ptr<IViewModelProperty> own = wrapped->getProperty(name, panel);
            if (own && own->value())
                return own;
        }
        return m_fallback ? m_fallback->getProperty(name, panel) : nullptr;
    }
    void recordConnection(const PropertyPtr& source, Platform::Properties::Property* target) override
    {
        if (wrapped)
            wrapped->recordConnection(source, target);
    }
    void releaseConnections() override
    {
        if (wrapped)
            wrapped->releaseConnections();
    }
    bool hasData() const override { return wrapped && wrapped->hasData(); }
    PropertyPtr stackTitle() override { return wrapped ? wrapped->stackTitle() : PropertyPtr(); }
    std::shared_ptr<IViewModelProperty> assetName() override { return wrapped ? wrapped->assetName() : nullptr; }
    PropertyPtr assetDisplayName() override { return wrapped ? wrapped->assetDisplayName() : PropertyPtr(); }
    const char* assetID() const override { return wrapped ? wrapped->assetID() : ""; }
    PropertyPtr navigationItems() override { return wrapped ? wrapped->navigationItems() : PropertyPtr(); }
    PropertyPtr navigationSelection() override { return wrapped ? wrapped->navigationSelection() : PropertyPtr(); }

private:
    IViewModelHelper* m_fallback;
};

SimpleStackClient::SimpleStackClient(int priority)
    : StackClient(priority)
    , m_dbModelHelper(std::make_shared<DbModelHelper>())
    , m_wrapper(std::make_shared<Wrapper>(m_dbModelHelper.get()))
{
}

SimpleStackClient::~SimpleStackClient() = default;

IViewModelHelper* SimpleStackClient::wrapper() const
{
    return m_wrapper.get();
}

void SimpleStackClient::getAvailableProperties(std::vector<StackClientPropertyDef>& properties)
{
    properties.clear();
    if (std::shared_ptr<SelectionSetHelper> helper = SelectionSetHelper::CurrentInstance())
        properties = helper->getAvailableProperties();
}

void SimpleStackClient::showPanelsAsync(PanelLayoutTemplatesCollection* panels, IViewModelHelper* viewModel,
                                        std::function<void()> shown)
{
    if (viewModel == m_wrapper.get() || viewModel == m_dbModelHelper.get()
        || dynamic_cast<PanelsConfigModel*>(viewModel)) {
        StackClient::showPanelsAsync(panels, viewModel, std::move(shown));
        return;
    }
    if (SelectionSetHelper::CurrentInstance())
        m_dbModelHelper->zap(); // the fallback values follow the current selection
    m_wrapper->wrapped = viewModel;
    StackClient::showPanelsAsync(panels, m_wrapper.get(), std::move(shown));
}

bool SimpleStackClient::allowCustomization() const
{
    return ModelCanBeEditedByUser::IsTrue();
}

} // namespace kvon
