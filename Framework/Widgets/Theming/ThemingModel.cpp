#include "ThemingModel.h"

namespace kvon {

ThemingModel::ThemingModel(QObject* parent) : AThemingModel(parent) {}

ThemingModel::~ThemingModel() = default;

ThemingType ThemingModel::themingType() const
{
    return ThemingType_Feature;
}

std::wstring ThemingModel::getThemingFile() const
{
    return L"Thematics.json";
}

std::wstring ThemingModel::getThemingSubDirName() const
{
    return L"Feature";
}

// Themes are recomputed by the view's theme collection, which the views do
// not have yet; until then a feature change has no theme to recompute.
void ThemingModel::onFeaturesChanged(ClassID) {}

void ThemingModel::onFeatureChanged(ClassID, int64_t) {}

} // namespace kvon
