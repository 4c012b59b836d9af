/*
 * Shows an intersection's settings as editable properties and writes each edit back into the
 * model. read fills the rows and apply changes one setting at a time. storeEdit steps in ahead of
 * the base class for a single case, an intersection set to roundabout, because that replaces the
 * junction's model instead of changing a setting. The parents listed for navigation are the roads
 * of the arms.
 */
#include "IntersectionViewModel.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>

#include <QString>

namespace kvon::ViewModels::Intersection {

IntersectionViewModel::IntersectionViewModel(int64_t session, const ClassFeatureID& junction)
    : ViewModelBase(session, junction)
{
    // The list is complete before start() runs. Calling start() here and not in the base
    // constructor lets any virtual call it makes reach this class's overrides.
    addEditable(kstr_assetName);
    addEditable(kstr_junctionType);
    addEditable(kstr_designVehicle);
    addEditable(kstr_extendMarker);
    addEditable(kstr_showYieldline);
    addEditable(kstr_toolTip);
    start();
}

IntersectionViewModel::~IntersectionViewModel() = default;

void IntersectionViewModel::read(ModelCore::IIntersectionModel& model)
{
    // Kind 0 is an intersection and any other kind shows as a roundabout. This comes before the
    // settings check, so the type appears even for a model without settings.
    show(kstr_junctionType, Dom(model.junctionKind() == 0 ? kstr_junctionTypeEnum_Intersection
                                                          : kstr_junctionTypeEnum_Roundabout));
    auto* settings = model.settings();
    if (!settings)
        return;
    const ModelCore::IntersectionJunctionSettings s = settings->junctionSettings();
    show(kstr_assetName, Dom(QString::fromStdWString(s.name).toStdString()));
    show(kstr_designVehicle, Dom(QString::fromStdWString(s.designVehicle).toStdString()));
    show(kstr_extendMarker, Dom(s.extendLaneMarkings));
    show(kstr_showYieldline, Dom(s.showYieldLines));
    show(kstr_toolTip, Dom(QString::fromStdWString(s.toolTip).toStdString()));
}

bool IntersectionViewModel::apply(ModelCore::IIntersectionModel& model, const std::string& name, const Dom& value)
{
    // Nothing is written: the type the junction already has is accepted and any other refused.
    // storeEdit catches the change to a roundabout before it could get here.
    if (name == kstr_junctionType)
        return value.asString() == (model.junctionKind() == 0 ? kstr_junctionTypeEnum_Intersection
                                                              : kstr_junctionTypeEnum_Roundabout);
    auto* settings = model.settings();
    if (!settings)
        return false;
    // A copy of all settings is changed in one field and set back whole, so the other fields keep
    // their values.
    ModelCore::IntersectionJunctionSettings s = settings->junctionSettings();
    // Only the name is trimmed: " Main " is stored as "Main", while vehicle and tooltip texts keep
    // their spaces. A marking option given a value that is not a bool matches no branch and is
    // refused unwritten.
    if (name == kstr_assetName)
        s.name = QString::fromStdString(value.asString()).trimmed().toStdWString();
    else if (name == kstr_designVehicle)
        s.designVehicle = QString::fromStdString(value.asString()).toStdWString();
    else if (name == kstr_extendMarker && value.isBool())
        s.extendLaneMarkings = value.asBool();
    else if (name == kstr_showYieldline && value.isBool())
        s.showYieldLines = value.asBool();
    else if (name == kstr_toolTip)
        s.toolTip = QString::fromStdString(value.asString()).toStdWString();
    else
        return false;
    return settings->setJunctionSettings(s);
}

bool IntersectionViewModel::storeEdit(ModelCore::IJunctionModel& model, const std::string& name, const Dom& value,
                                      BBox2d& changed)
{
    if (name != kstr_junctionType || value.asString() != kstr_junctionTypeEnum_Roundabout
        || model.junctionKind() != 0)
        return ViewModelBase::storeEdit(model, name, value, changed);
    ModelCore::IJunctionModel::TypeConverter* converter = model.typeConverter();
    // Extent and id are taken before the conversion, while the model still describes the
    // intersection.
    const BBox2d before = model.extent();
    const ClassFeatureID id = model.id();
    if (!converter || !converter->convert(true))
        return false;
    // The next reader reads the roundabout stored in the row.
    auto* cache = ModelCore::CacheManager::Instance();
    cache->removeFeatureFromCache(session(), id);
    changed.extend(before);
    // The changed area covers the old and the new extent. If the roundabout can't be loaded the
    // edit still succeeds, since the conversion is done, and just the old extent is reported.
    if (const auto after = cache->getFeatureAs<ModelCore::IJunctionModel>(session(), id))
        changed.extend(after->extent());
    return true;
}

std::vector<ViewModelBase::NavigationEntry> IntersectionViewModel::getParentsNavigation(std::string& selected,
                                                                                      const std::string& prefix,
                                                                                      const std::string& label) const
{
    // The roads of the arms; none of them is the asset shown.
    selected.clear();
    std::vector<NavigationEntry> entries;
    const auto model = intersection();
    ModelCore::IIntersectionRegionManip* regions = model ? model->regionManip() : nullptr;
    if (!regions)
        return entries;
    for (int region = 0; region < regions->regionCount(); ++region) {
        const ClassFeatureID road = regions->armFeatureId(region, true);
        if (!road.isValid())
            continue;
        // Labels count the listed roads while keys keep the region index. With no road in region 1
        // of three, the keys end in 0 and 2 and the labels in 1 and 2.
        const std::string text = label + " " + std::to_string(entries.size() + 1);
        entries.push_back({prefix + std::to_string(region), {text, road}});
    }
    return entries;
}

} // namespace kvon::ViewModels::Intersection
