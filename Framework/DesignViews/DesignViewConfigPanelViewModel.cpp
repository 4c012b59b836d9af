#include "DesignViewConfigPanelViewModel.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>

#include <cmath>
#include <string>

namespace kvon {

DesignViewConfigPanelViewModel::DesignViewConfigPanelViewModel(DesignViewConfigModel* model)
    : m_model(model)
{
    if (!m_model)
        return;
    createTransformProperty(m_model->brightness(), &SliderOfSigned, &SignedOfSlider);
    createTransformProperty(m_model->contrast(), &SliderOfSigned, &SignedOfSlider);
    createPercentTransformProperty(m_model->lightIntensity());
    createPercentTransformProperty(m_model->surfaceOpacity());
    // The renderer reads the count as an integer; the drop-down's keys are
    // text, so a chosen key must not reach the setting as text.
    createTransformProperty(m_model->elevationTextMultiplicity(), &KeyOfCount, &CountOfKey);
}

DesignViewConfigPanelViewModel::~DesignViewConfigPanelViewModel() = default;

DesignViewConfigPanelViewModel::Property* DesignViewConfigPanelViewModel::propertyFor(Property* modelProperty) const
{
    if (!modelProperty)
        return nullptr;
    const std::shared_ptr<Property> copy = getProperty(modelProperty->getName());
    return copy ? copy.get() : modelProperty;
}

Dom DesignViewConfigPanelViewModel::SliderOfSigned(const Dom& value)
{
    return Dom(std::round((value.asFloat() + 1.0f) * 50.0f));
}

Dom DesignViewConfigPanelViewModel::SignedOfSlider(const Dom& position)
{
    return Dom(position.asFloat() * 0.02f - 1.0f);
}

Dom DesignViewConfigPanelViewModel::KeyOfCount(const Dom& count)
{
    if (count.isString())
        return count;
    return Dom(std::to_string(count.asInt(1)));
}

Dom DesignViewConfigPanelViewModel::CountOfKey(const Dom& key)
{
    if (!key.isString())
        return key;
    try {
        return Dom(std::stoi(key.asString()));
    } catch (...) {
        return Dom(1);
    }
}

} // namespace kvon
