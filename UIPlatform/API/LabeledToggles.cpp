#include <UIPlatform/API/LabeledToggles.h>

#include <UIPlatform/API/impl/Widget/LabeledTogglesImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_labeledTogglesSampleRegistered =
    widget::Widget::RegisterClassName(typeid(LabeledToggles), &LabeledToggles::CreateSample);

} // namespace

LabeledToggles::LabeledToggles(const std::string& key, bool headerLine, const std::wstring& styleSheet,
                               const std::string& name)
    : Widget(std::make_unique<kvon::LabeledTogglesImpl>(headerLine, styleSheet))
    , m_key(key)
{
    createProperty(PropertyNameOne, Property::ReadWrite);
    createProperty(PropertyNameTwo, Property::ReadWrite);
    if (!headerLine) {
        getImpl()->optionOneToggled.connect([this](bool checked) {
            if (!m_toggling)
                onButtonToggled(checked, true);
        });
        getImpl()->optionTwoToggled.connect([this](bool checked) {
            if (!m_toggling)
                onButtonToggled(checked, false);
        });
    }
    getImpl()->setName(name);
}

LabeledToggles::~LabeledToggles()
{
    getImpl()->optionOneToggled.disconnect_all(false);
    getImpl()->optionTwoToggled.disconnect_all(false);
}

widget::Widget* LabeledToggles::CreateSample()
{
    auto* sample = new LabeledToggles("key", false, std::wstring(), "sample");
    sample->setOptionOneChecked(true);
    return sample;
}

std::string LabeledToggles::getType() const
{
    return TypeName;
}

kvon::LabeledTogglesImpl* LabeledToggles::getImpl() const
{
    return static_cast<kvon::LabeledTogglesImpl*>(Widget::getImpl());
}

std::string LabeledToggles::name() const
{
    return getImpl()->getName();
}

void LabeledToggles::setName(const std::string& name)
{
    getImpl()->setName(name);
}

void LabeledToggles::setNameTooltip(const std::string& tooltip)
{
    getImpl()->setNameTooltip(tooltip);
}

void LabeledToggles::setHeaderNames(const std::string& name, const std::string& optionOneTitle,
                                    const std::string& optionTwoTitle)
{
    getImpl()->setHeaderNames(name, optionOneTitle, optionTwoTitle);
}

bool LabeledToggles::getIsHeaderLine() const
{
    return getImpl()->isHeaderLine();
}

std::shared_ptr<LabeledToggles::Property> LabeledToggles::optionOneChecked() const
{
    return getProperty(PropertyNameOne);
}

std::shared_ptr<LabeledToggles::Property> LabeledToggles::optionTwoChecked() const
{
    return getProperty(PropertyNameTwo);
}

bool LabeledToggles::getOptionOneChecked() const
{
    return getPropertyValue(PropertyNameOne).asBool(false);
}

bool LabeledToggles::getOptionTwoChecked() const
{
    return getPropertyValue(PropertyNameTwo).asBool(false);
}

bool LabeledToggles::setOptionOneChecked(bool checked)
{
    return setPropertyValue(PropertyNameOne, kvon::Dom(checked));
}

bool LabeledToggles::setOptionTwoChecked(bool checked)
{
    return setPropertyValue(PropertyNameTwo, kvon::Dom(checked));
}

void LabeledToggles::onButtonToggled(bool checked, bool optionOne)
{
    m_toggling = true;
    onWidgetValueChanged(optionOne ? PropertyNameOne : PropertyNameTwo, kvon::Dom(checked));
    m_toggling = false;
}

void LabeledToggles::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == PropertyNameOne)
        getImpl()->setOptionOneChecked(value.asBool(false));
    else if (name == PropertyNameTwo)
        getImpl()->setOptionTwoChecked(value.asBool(false));
    else
        _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::controls
