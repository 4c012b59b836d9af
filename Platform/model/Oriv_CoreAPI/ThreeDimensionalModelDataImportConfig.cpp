#include "ThreeDimensionalModelDataImportConfig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>

namespace kvon::api {

namespace {

const char kModelKey[] = "model";

} // namespace

const wchar_t* const ThreeDimensionalModelDataImportConfig::PROVIDER_GUID = L"{3d-model-provider}";
const wchar_t* const MovraDataImportConfig::PROVIDER_GUID = L"{movra-model-provider}";

ThreeDimensionalModelDataImportConfig::ThreeDimensionalModelDataImportConfig(CoreModel* model)
    : DataImportConfig(model)
{
    providerId = PROVIDER_GUID;
}

ModelRenderFlags ThreeDimensionalModelDataImportConfig::renderFlags() const
{
    ModelRenderFlags flags;
    if (isCustomLod())
        flags.modelHandling = ModelRenderFlags::UseLod;
    else if (modelHandling >= ModelRenderFlags::AutoAdjust && modelHandling <= ModelRenderFlags::UseDynamicLod)
        flags.modelHandling = ModelRenderFlags::ModelHandling(modelHandling);
    flags.lodDistance = lodDistance;
    flags.lodLevelCount = isCustomLod() ? int32_t(customLodFiles.size()) + 1 : 1;
    return flags;
}

void ThreeDimensionalModelDataImportConfig::writeMapping(QJsonObject& mapping) const
{
    DataImportConfig::writeMapping(mapping);
    QJsonObject model;
    model.insert(QStringLiteral("flipYZ"), flipYZ);
    model.insert(QStringLiteral("invertUpAxis"), invertUpAxis);
    model.insert(QStringLiteral("invertOrientation"), invertOrientation);
    model.insert(QStringLiteral("invertTransparency"), invertTransparency);
    model.insert(QStringLiteral("simplification"), simplification);
    model.insert(QStringLiteral("overrideColorOn"), overrideColorOn);
    model.insert(QStringLiteral("overrideColor"),
                 QJsonArray{overrideColor.r, overrideColor.g, overrideColor.b, overrideColor.a});
    model.insert(QStringLiteral("modelHandling"), modelHandling);
    model.insert(QStringLiteral("lodDistance"), lodDistance);
    QJsonArray lods;
    for (const std::wstring& file : customLodFiles)
        lods.append(QString::fromStdWString(file));
    model.insert(QStringLiteral("customLods"), lods);
    mapping.insert(QLatin1String(kModelKey), model);
}

void ThreeDimensionalModelDataImportConfig::readMapping(const QJsonObject& mapping)
{
    DataImportConfig::readMapping(mapping);
    const QJsonObject model = mapping.value(QLatin1String(kModelKey)).toObject();
    flipYZ = model.value(QStringLiteral("flipYZ")).toBool(false);
    invertUpAxis = model.value(QStringLiteral("invertUpAxis")).toBool(false);
    invertOrientation = model.value(QStringLiteral("invertOrientation")).toBool(false);
    invertTransparency = model.value(QStringLiteral("invertTransparency")).toBool(false);
    simplification = std::clamp(model.value(QStringLiteral("simplification")).toInt(100), 0, 100);
    overrideColorOn = model.value(QStringLiteral("overrideColorOn")).toBool(false);
    const QJsonArray color = model.value(QStringLiteral("overrideColor")).toArray();
    if (color.size() == 4)
        overrideColor = Color(uint8_t(std::clamp(color.at(0).toInt(), 0, 255)), uint8_t(std::clamp(color.at(1).toInt(), 0, 255)),
                              uint8_t(std::clamp(color.at(2).toInt(), 0, 255)), uint8_t(std::clamp(color.at(3).toInt(), 0, 255)));
    modelHandling = model.value(QStringLiteral("modelHandling")).toInt(ModelRenderFlags::AutoAdjust);
    lodDistance = model.value(QStringLiteral("lodDistance")).toDouble(100.0);
    customLodFiles.clear();
    for (const QJsonValue& file : model.value(QStringLiteral("customLods")).toArray())
        customLodFiles.push_back(file.toString().toStdWString());
}

bool ThreeDimensionalModelDataImportConfig::import(BBox2d&, uint64_t&, uint64_t&, uint64_t&, bool, bool)
{
    return importFailed(L"The 3-D model '" + name + L"' cannot be imported: this build does not draw 3-D models.");
}

MovraDataImportConfig::MovraDataImportConfig(CoreModel* model) : ThreeDimensionalModelDataImportConfig(model)
{
    providerId = PROVIDER_GUID;
}

} // namespace kvon::api
