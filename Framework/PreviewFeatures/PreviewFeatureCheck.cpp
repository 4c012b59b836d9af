#include "PreviewFeatureCheck.h"

#include "PreviewFeature.h"

namespace kvon {

PreviewFeatureCheck::PreviewFeatureCheck()
{
    setState(CheckState::Failing, true);
}

PreviewFeatureCheck::~PreviewFeatureCheck()
{
    if (m_feature) {
        m_feature->enabled().unbind(this);
        m_feature->available().unbind(this);
    }
}

void PreviewFeatureCheck::initialize(const std::shared_ptr<PreviewFeature>& feature)
{
    if (m_initialized)
        return;
    m_initialized = true;
    m_feature = feature;
    evaluate();
    if (!m_feature)
        return;
    m_feature->enabled().bindChanged(this, [this](const PreviewFeature::Property*, const Dom&) { evaluate(); });
    m_feature->available().bindChanged(this, [this](const PreviewFeature::Property*, const Dom&) { evaluate(); });
}

void PreviewFeatureCheck::evaluate()
{
    const bool on = m_feature && m_feature->isAvailable() && m_feature->isEnabled();
    setState(on ? CheckState::Passing : CheckState::Failing, false);
}

} // namespace kvon
