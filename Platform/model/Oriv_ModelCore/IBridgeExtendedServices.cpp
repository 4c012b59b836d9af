#include "IBridgeExtendedServices.h"

#include "IBridgeGirderLineAnalysisManager.h"

#include <QString>

namespace kvon::ModelCore {

IBridgeExtendedServices::~IBridgeExtendedServices() = default;

bool IBridgeExtendedServices::regenerateVolumes(int64_t, const ClassFeatureID&)
{
    return false;
}

bool IBridgeExtendedServices::dimensionsUpdatePending(int64_t, const FeatureIdentifier&) const
{
    return false;
}

bool IBridgeExtendedServices::updateDimensions(int64_t, const FeatureIdentifier&)
{
    return false;
}

bool IBridgeExtendedServices::canGenerateDimensions(int64_t, const FeatureIdentifier&) const
{
    return false;
}

bool IBridgeExtendedServices::generateDimensionsInBackground(int64_t, const FeatureIdentifier&, const void*)
{
    return false;
}

int IBridgeExtendedServices::addDimensionsListener(DimensionsListener listener)
{
    if (!listener)
        return -1;
    m_dimensionsListeners[m_nextListener] = std::move(listener);
    return m_nextListener++;
}

void IBridgeExtendedServices::removeDimensionsListener(int handle)
{
    m_dimensionsListeners.erase(handle);
}

void IBridgeExtendedServices::notifyDimensionsAvailable(const ClassFeatureID& structure)
{
    // A listener may remove itself (its panel closes) while it is told.
    const auto listeners = m_dimensionsListeners;
    for (const auto& [handle, listener] : listeners)
        if (m_dimensionsListeners.count(handle))
            listener(structure);
}

bool IBridgeExtendedServices::updateGeometry(int64_t, const FeatureIdentifier&)
{
    return false;
}

double IBridgeExtendedServices::clearanceValue() const
{
    return 5.0;
}

std::wstring IBridgeExtendedServices::textureMapping(const std::wstring& texture) const
{
    const size_t slash = texture.find_last_of(L"/\\");
    const std::wstring name = slash == std::wstring::npos ? texture : texture.substr(slash + 1);
    return QString::fromStdWString(name).toLower().toStdWString();
}

bool IBridgeExtendedServices::partParameters(int64_t, const ClassFeatureID&, std::map<std::wstring, Dom>&) const
{
    return false;
}

bool IBridgeExtendedServices::compareParameters(const std::map<std::wstring, Dom>&, const std::map<std::wstring, Dom>&,
                                                std::map<std::wstring, Dom>&) const
{
    return false;
}

bool IBridgeExtendedServices::generateComponentLengths(int64_t, const ClassFeatureID&)
{
    return false;
}

std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisManager> IBridgeExtendedServices::girderLineAnalysisManager()
{
    return nullptr;
}

BridgeAnalysisUserDefaults IBridgeExtendedServices::analysisUserDefaults() const
{
    return BridgeAnalysisUserDefaults();
}

bool IBridgeExtendedServices::setAnalysisUserDefaults(const BridgeAnalysisUserDefaults&)
{
    return false;
}

} // namespace kvon::ModelCore
