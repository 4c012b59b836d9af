#include "ViewModelBase.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IIntersectionModel.h>

namespace kvon::ViewModels::Intersection {

using Platform::Properties::Property;

ViewModelBase::ViewModelBase(int64_t session, const ClassFeatureID& junction)
    : m_session(session), m_junction(junction)
{
}

ViewModelBase::~ViewModelBase()
{
    for (const auto& entry : getProperties())
        entry.second->unbind(this);
}

std::shared_ptr<ModelCore::IJunctionModel> ViewModelBase::junction() const
{
    if (!m_junction.isValid())
        return nullptr;
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IJunctionModel>(m_session, m_junction);
}

std::shared_ptr<ModelCore::IIntersectionModel> ViewModelBase::intersection() const
{
    return std::dynamic_pointer_cast<ModelCore::IIntersectionModel>(junction());
}

void ViewModelBase::refresh(bool reload)
{
    if (reload && m_junction.isValid())
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(m_session, m_junction);
    const auto model = junction();
    if (!model)
        return;
    m_reading = true;
    readJunction(*model);
    m_reading = false;
}

void ViewModelBase::readJunction(ModelCore::IJunctionModel& model)
{
    if (auto* ix = dynamic_cast<ModelCore::IIntersectionModel*>(&model))
        read(*ix);
}

bool ViewModelBase::storeEdit(ModelCore::IJunctionModel& model, const std::string& name, const Dom& value,
                              BBox2d& changed)
{
    auto* ix = dynamic_cast<ModelCore::IIntersectionModel*>(&model);
    return ix && ix->applyUpdate([&](ModelCore::IIntersectionModel& m) { return apply(m, name, value); }, changed);
}

void ViewModelBase::addEditable(const std::string& name)
{
    const auto property = addProperty(name, Property::ReadWrite);
    if (!property)
        return;
    property->bindChanged(this, [this, name](const Property*, const Dom& value) { onEdited(name, value); });
}

void ViewModelBase::addReadOnly(const std::string& name)
{
    addProperty(name, Property::Read);
}

void ViewModelBase::show(const std::string& name, const Dom& value)
{
    const bool reading = m_reading;
    m_reading = true;
    setPropertyValueIgnoreReadOnly(name, value);
    m_reading = reading;
}

void ViewModelBase::onEdited(const std::string& name, const Dom& value)
{
    if (m_reading)
        return;
    const auto model = junction();
    BBox2d changed;
    if (!model || !storeEdit(*model, name, value, changed)) {
        changeRefused.emit(true, name);
        return;
    }
    refresh(false);
    propertyChanged.emit(true, changed, name);
}

std::vector<ViewModelBase::NavigationEntry> ViewModelBase::getParentsNavigation(std::string& selected,
                                                                                const std::string& prefix,
                                                                                const std::string& label) const
{
    // The junction is the parent of its parts.
    selected = prefix + "0";
    return {{selected, {label, m_junction}}};
}

std::vector<ViewModelBase::NavigationEntry> ViewModelBase::getSiblingsNavigation(std::string& selected,
                                                                                 const std::string& prefix,
                                                                                 const std::string& label) const
{
    selected = prefix + "0";
    return {{selected, {label, m_junction}}};
}

std::vector<ViewModelBase::NavigationEntry> ViewModelBase::partSiblings(std::string& selected, const std::string& prefix,
                                                                        const std::string& label, int region,
                                                                        bool incoming, bool bySide,
                                                                        const PartFilter& include) const
{
    std::vector<NavigationEntry> entries;
    selected.clear();
    const auto model = intersection();
    ModelCore::IIntersectionModel::RegionReader* reader = model ? model->regionReader() : nullptr;
    if (!reader)
        return entries;
    for (int i = 0; i < reader->regionCount(); ++i)
        for (const bool side : {true, false}) {
            if (!bySide && !side)
                continue;
            const bool current = i == region && (!bySide || side == incoming);
            if (!current && !include(*model, i, side))
                continue;
            const std::string key = prefix + std::to_string(i) + (bySide ? (side ? "i" : "o") : "");
            if (current)
                selected = key;
            entries.push_back({key, {label + " " + std::to_string(entries.size() + 1), model->id()}});
        }
    return entries;
}

} // namespace kvon::ViewModels::Intersection
