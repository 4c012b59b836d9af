#include "NetworkPartCreatorBase.h"

namespace kvon::UtilityModelAPI {

NetworkPartCreatorBase::NetworkPartCreatorBase(NetworkPartCreationData data) : m_data(std::move(data)) {}

NetworkPartCreatorBase::~NetworkPartCreatorBase() = default;

bool NetworkPartCreatorBase::createDbAssets()
{
    for (int i = 0; i < featureCount(); ++i) {
        setCommonVals(i);
        Vec3d point;
        getOverridePointForIndex(i, point);
    }
    return true;
}

bool NetworkPartCreatorBase::createAssets(const UndoStep& undoStep)
{
    clear();
    if (!undoStep || !preCreateAssets())
        return false;
    const bool written =
        undoStep(m_data.undoText, [this]() { return createDbAssets() && saveFeatures() && saveMarkup(); });
    if (written)
        postCreateAssets();
    return written;
}

std::wstring NetworkPartCreatorBase::GetDefaultAssetNamePrefix(ClassType type)
{
    switch (type) {
    case ClassType_Pipeline: return L"Pipe";
    case ClassType_PipeConnector: return L"Structure";
    case ClassType_DrainageEndStructure: return L"End Structure";
    default: return std::wstring();
    }
}

} // namespace kvon::UtilityModelAPI
