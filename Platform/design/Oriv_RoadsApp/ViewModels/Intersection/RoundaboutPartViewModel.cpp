/*
 * Common ground of the view models for a roundabout and its parts: it narrows the junction to a
 * roundabout and passes it to readRoundabout and changeRoundabout, which the subclasses supply. An
 * edit goes through the model's updater in a fixed order: change, prepare if needed, confirm that
 * something changed, apply. An edit that stops after it has begun refreshes the model. part()
 * steers the navigation, with 0 for the whole and 2 for an arm.
 */
#include "RoundaboutPartViewModel.h"

#include <Oriv_ModelCore/IRoundaboutModel.h>

#include <QString>

#include <cmath>

namespace kvon::ViewModels::Intersection {

RoundaboutPartViewModel::~RoundaboutPartViewModel() = default;

std::shared_ptr<ModelCore::IRoundaboutModel> RoundaboutPartViewModel::roundabout() const
{
    return std::dynamic_pointer_cast<ModelCore::IRoundaboutModel>(junction());
}

void RoundaboutPartViewModel::readJunction(ModelCore::IJunctionModel& model)
{
    // A junction of another type is passed over and its rows are left as they were.
    if (auto* rb = dynamic_cast<ModelCore::IRoundaboutModel*>(&model))
        readRoundabout(*rb);
}

bool RoundaboutPartViewModel::storeEdit(ModelCore::IJunctionModel& model, const std::string& name, const Dom& value,
                                        BBox2d& changed)
{
    auto* rb = dynamic_cast<ModelCore::IRoundaboutModel*>(&model);
    ModelCore::IRoundaboutModel::Updater* updater = rb ? rb->updater() : nullptr;
    if (!updater)
        return false;
    // Taken before the change, because a new size or offset can move the extent and the reported
    // area has to cover both states.
    const BBox2d before = model.extent();
    if (!changeRoundabout(*rb, name, value)) {
        // A refused change may already have touched the model, hence the refresh.
        rb->refresh();
        return false;
    }
    if (updater->needsPreparation())
        updater->prepare();
    const auto* state = updater->changeState();
    // An edit that leaves no recorded change ends like a failed apply: refresh and false.
    if (!state || !state->hasChanges() || !updater->apply()) {
        rb->refresh();
        return false;
    }
    changed = before;
    changed.extend(model.extent());
    return true;
}

void RoundaboutPartViewModel::showRoundelSizes(ModelCore::IRoundaboutModel& model)
{
    ModelCore::IRoundaboutModel::Roundel* roundel = model.roundel();
    if (!roundel)
        return;
    const Vec3d offset = roundel->centreOffset();
    Dom xy = Dom::Array();
    xy.append(Dom(offset.x));
    xy.append(Dom(offset.y));
    show(Keys::IxOffset, xy);
    // The roundel holds radii and the rows show diameters, except for the apron. Radii of 20, 12
    // and 8 for circle, apron and island show as 40, 4 and 16.
    show(Keys::IcdDiameter, Dom(2.0 * roundel->icdRadius()));
    show(Keys::ApronWidth, Dom(roundel->apronRadius() - roundel->islandRadius()));
    show(Keys::IslandDiameter, Dom(2.0 * roundel->islandRadius()));
}

bool RoundaboutPartViewModel::numberOf(const Dom& value, double& number)
{
    if (value.isNumber()) {
        number = value.asDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = QString::fromStdString(value.asString()).trimmed().toDouble(&ok);
        if (!ok)
            return false;
    } else {
        return false;
    }
    // Texts such as "inf" and "nan" parse as numbers and are stopped here. The number is meant for
    // use only when this returns true.
    return std::isfinite(number);
}

std::vector<ViewModelBase::NavigationEntry> RoundaboutPartViewModel::getParentsNavigation(std::string& selected,
                                                                                        const std::string& prefix,
                                                                                        const std::string& label) const
{
    // The roundabout is the parent of its roundel and arms; the whole has
    // no parent it can name (its arms' roads are not kept as features).
    selected.clear();
    const auto model = junction();
    if (!model || part() == 0)
        return {};
    // The selected key has to equal the key of the entry returned with it.
    selected = prefix + "0";
    return {{selected, {label, model->id()}}};
}

std::vector<ViewModelBase::NavigationEntry> RoundaboutPartViewModel::getSiblingsNavigation(std::string& selected,
                                                                                         const std::string& prefix,
                                                                                         const std::string& label) const
{
    selected.clear();
    const auto model = roundabout();
    if (!model)
        return {};
    const ClassFeatureID id = model->id();
    // The whole and the roundel have no siblings, so each lists one entry, itself.
    if (part() != 2) {
        selected = prefix + "0";
        return {{selected, {label, id}}};
    }
    // One entry per arm, each standing for the junction.
    std::vector<NavigationEntry> entries;
    ModelCore::IRoundaboutModel::Arms* arms = model->arms();
    // Without arms the list and the selected key both stay empty.
    const int count = arms ? arms->count() : 0;
    for (int arm = 0; arm < count; ++arm) {
        // Keys count from 0 and labels from 1: the key ending in 2 is labelled 3.
        const std::string key = prefix + std::to_string(arm);
        if (arm == armIndex())
            selected = key;
        entries.push_back({key, {label + " " + std::to_string(arm + 1), id}});
    }
    return entries;
}

} // namespace kvon::ViewModels::Intersection
