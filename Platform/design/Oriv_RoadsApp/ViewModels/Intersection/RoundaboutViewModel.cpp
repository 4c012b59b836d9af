#include "RoundaboutViewModel.h"

#include <Oriv_DesignStandards/RoundaboutDesignStandards.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoundaboutModel.h>
#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QString>

namespace kvon::ViewModels::Intersection {

namespace {

// The junction's texts, kept as the roundabout's attributes under their keys.
constexpr const char* kRvmTexts[] = {Keys::AssetName, Keys::CreationDate, Keys::TerminationDate, Keys::Tag,
                                     Keys::UserData,  Keys::ToolTip,      Keys::Link,            Keys::Description};

std::wstring rvmResources()
{
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    return services ? services->resourceDataPath() : std::wstring();
}

// Moves the roundel to the standard's sizes: each radius is set where the
// others already allow it, so a roundel may grow or shrink either way.
bool rvmApplyRoundel(ModelCore::IRoundaboutRoundelManip& manip, const RoundaboutDesignStandard& standard)
{
    const double island = standard.islandDiameterM / 2.0;
    const double targets[3] = {standard.inscribedDiameterM / 2.0, island + standard.apronWidthM, island};
    bool done[3] = {false, false, false};
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < 3; ++i)
            if (!done[i])
                done[i] = i == 0 ? manip.setIcdRadius(targets[0])
                                 : i == 1 ? manip.setApronRadius(targets[1]) : manip.setIslandRadius(targets[2]);
    if (!(done[0] && done[1] && done[2]))
        return false;
    // An inscribed circle set in a later pass moved the apron and island
    // with it: they are set again, in either order.
    bool apron = false, islandSet = false;
    for (int pass = 0; pass < 2; ++pass) {
        apron = manip.setApronRadius(targets[1]);
        islandSet = manip.setIslandRadius(targets[2]);
    }
    return apron && islandSet;
}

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
    std::vector<RoundaboutStandard> standards;
    for (const RoundaboutDesignStandard& set : RoundaboutDesignStandards::List(rvmResources()))
        standards.push_back({set.key, set.name});
    return standards;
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
    // The file the standard's values came from.
    const std::wstring standard = model.attribute(kstr_standard);
    show(kstr_standardSource,
         Dom(standard.empty() ? std::string() : QString::fromStdWString(L"Standards/" + standard + L".clp").toStdString()));
    show(kstr_standard, Dom(QString::fromStdWString(standard).toStdString()));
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
        // A standard sets the roundel's sizes and its arms' vertical
        // transition radius; one whose roundel does not fit the arms is refused.
        const std::wstring key = QString::fromStdString(value.asString()).toStdWString();
        const std::optional<RoundaboutDesignStandard> standard =
            key.empty() ? std::nullopt : RoundaboutDesignStandards::Read(key, rvmResources());
        ModelCore::IRoundaboutRoundelManip* manip = model.roundelManip();
        if (!standard || !manip || !rvmApplyRoundel(*manip, *standard))
            return false;
        return model.setAttribute(name, standard->key)
               && model.setAttribute(Keys::VerticalTransitionRadius,
                                     QString::number(standard->verticalTransitionRadiusM, 'g', 15).toStdWString());
    }
    return false;
}

} // namespace kvon::ViewModels::Intersection
