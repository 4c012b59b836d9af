#include "RoundaboutViewModel.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoundaboutModel.h>

#include <QString>

namespace kvon::ViewModels::Intersection {

namespace {

// The junction's texts, kept as the roundabout's attributes under their keys.
constexpr const char* kRvmTexts[] = {Keys::AssetName, Keys::CreationDate, Keys::TerminationDate, Keys::Tag,
                                     Keys::UserData,  Keys::ToolTip,      Keys::Link,            Keys::Description};

bool rvmIsText(const std::string& name)
{
    for (const char* key : kRvmTexts)
        if (name == key)
            return true;
    return false;
}

} // namespace

RoundaboutViewModel::RoundaboutViewModel(int64_t session, const ClassFeatureID& junction)
    : RoundaboutPartViewModel(session, junction)
{
    for (const char* key : kRvmTexts)
        addEditable(key);
    addEditable(kstr_junctionType);
    addReadOnly(kstr_standardSource);
    addEditable(kstr_standard);
    addReadOnly(kstr_ixOffset);
    addReadOnly(kstr_icdDiameter);
    addReadOnly(kstr_apronWidth);
    addReadOnly(kstr_islandDiameter);
    addReadOnly(kstr_armCount);
    addReadOnly(kstr_id);
    addReadOnly(kstr_uniqueIdentifier);
    start();
}

RoundaboutViewModel::~RoundaboutViewModel() = default;

std::vector<RoundaboutStandard> RoundaboutViewModel::availableDesignStandards() const
{
    return {};
}

void RoundaboutViewModel::readJunction(ModelCore::IJunctionModel& model)
{
    // Read for either kind, so that a converted junction says what it is now.
    show(kstr_junctionType,
         Dom(model.junctionKind() == 1 ? kstr_junctionType_Roundabout : kstr_junctionType_Intersection));
    show(kstr_id, Dom(std::to_string(model.id().featureID)));
    show(kstr_uniqueIdentifier, Dom(QString::fromStdWString(model.guid()).toStdString()));
    RoundaboutPartViewModel::readJunction(model);
}

void RoundaboutViewModel::readRoundabout(ModelCore::IRoundaboutModel& model)
{
    for (const char* key : kRvmTexts)
        show(key, Dom(QString::fromStdWString(model.attribute(key)).toStdString()));
    show(kstr_standardSource, Dom(std::string()));
    show(kstr_standard, Dom(QString::fromStdWString(model.attribute(kstr_standard)).toStdString()));
    showRoundelSizes(model);
    ModelCore::IRoundaboutModel::Arms* arms = model.arms();
    show(kstr_armCount, Dom(int64_t(arms ? arms->count() : 0)));
}

bool RoundaboutViewModel::storeEdit(ModelCore::IJunctionModel& model, const std::string& name, const Dom& value,
                                    BBox2d& changed)
{
    if (name != kstr_junctionType)
        return RoundaboutPartViewModel::storeEdit(model, name, value, changed);
    // Only a roundabout becoming an intersection changes anything.
    ModelCore::IJunctionModel::TypeConverter* converter = model.typeConverter();
    if (model.junctionKind() != 1 || value.asString() != kstr_junctionType_Intersection || !converter)
        return false;
    const BBox2d before = model.extent();
    if (!converter->convert(false))
        return false;
    // The rows hold another kind of junction now.
    refresh(true);
    changed = before;
    if (const auto after = junction())
        changed.extend(after->extent());
    return true;
}

bool RoundaboutViewModel::changeRoundabout(ModelCore::IRoundaboutModel& model, const std::string& name,
                                           const Dom& value)
{
    if (rvmIsText(name)) {
        if (!value.isString() && !value.isNull())
            return false;
        QString text = QString::fromStdString(value.isString() ? value.asString() : std::string());
        if (name == kstr_assetName)
            text = text.trimmed();
        return model.setAttribute(name, text.toStdWString());
    }
    if (name == kstr_standard) {
        const QString key = QString::fromStdString(value.asString());
        for (const RoundaboutStandard& standard : availableDesignStandards())
            if (QString::fromStdWString(standard.key) == key)
                return model.setAttribute(name, standard.key);
        return false;
    }
    return false;
}

} // namespace kvon::ViewModels::Intersection
