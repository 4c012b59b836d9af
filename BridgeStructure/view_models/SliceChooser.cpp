/*
 * Links a panel's slice rows to a SliceViewModel that holds the part's slices and the current
 * choice. addRows creates the rows and binds them; a user's edit then goes from the row through a
 * handler into the slice model, and show writes the model's state back into the rows. The panel's
 * m_updating flag is raised during that write, and the handlers return at once while it is up, so
 * show cannot trigger them.
 */
#include "SliceChooser.h"

#include <Oriv_Platform/Properties/Property.h>

#include <QCoreApplication>

namespace kvon {
namespace BridgeViewModels {

namespace mc = ModelCore;
using Platform::Properties::Property;

SliceChooser::SliceChooser(StructureAttributesViewModelBase& panel, std::string prefix, std::string wholePart)
    : m_panel(panel), m_prefix(std::move(prefix)), m_wholePart(std::move(wholePart))
{
}

// The handlers capture this object, so they must be unbound before it goes; the panel has to
// outlive it. Without slices no rows were added and there is nothing to unbind.
SliceChooser::~SliceChooser()
{
    if (!m_slices)
        return;
    for (const std::string& name : {sliceName(), offsetName()})
        if (const auto row = m_panel.getProperty(name))
            row->unbind(this);
}

bool SliceChooser::addRows()
{
    // Held in a local until slices are known to exist, because a non-null m_slices is what hasRows
    // and the handlers take as "the rows are there".
    auto slices = std::make_unique<SliceViewModel>(m_panel.m_modelContext, m_panel.m_activeFeature);
    if (slices->slices().empty())
        return false;
    m_slices = std::move(slices);
    Platform::Properties::PropertyList& rows = m_panel;
    rows.addProperty(namesName(), Dom::Array(), Property::Read);
    rows.addProperty(sliceName(), Dom(0), Property::ReadWrite)->bindChanged(this, [this](const Property*, const Dom& v) {
        onChosen(v);
    });
    const auto offset = rows.addProperty(offsetName(), Dom(), Property::ReadWrite);
    offset->bindChanging(this, [this](const Property*, const Dom& v, bool* cancel) { onOffsetChanging(v, cancel); });
    offset->bindChanged(this, [this](const Property*, const Dom& v) { onOffsetChanged(v); });
    show();
    return true;
}

void SliceChooser::show()
{
    if (!m_slices)
        return;
    const ClassFeatureID& part = m_panel.m_activeFeature;
    // After a layout the part is a new row: the card follows it.
    if (!(m_slices->activeFeature() == part)) {
        // The choice is carried over by slice number into the new model, which would otherwise not
        // know it.
        const int64_t chosen = m_slices->selectedSlice();
        m_slices = std::make_unique<SliceViewModel>(m_panel.m_modelContext, part);
        m_slices->onSliceDimensionsAvailable(ClassFeatureID(part.classID, chosen));
    } else {
        m_slices->refreshFromModel();
    }
    const std::vector<mc::BridgeSlice> all = m_slices->slices();
    Dom names = Dom::Array();
    names.append(Dom(m_wholePart));
    // Row index and slice number differ: index 0 is the whole part and slice i of the list stands
    // at i + 1. With numbers 4, 7, 9 and 7 selected, the row shows 2. A selected number no longer
    // in the list falls back to 0.
    int chosen = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        names.append(Dom(QCoreApplication::translate("DeckAttributesViewModel", "Slice %1").arg(i + 1).toStdString()));
        if (all[i].number == m_slices->selectedSlice())
            chosen = int(i + 1);
    }
    Platform::Properties::PropertyList& rows = m_panel;
    // The earlier value is put back rather than false, so a call made while the panel is already
    // updating does not end that update early.
    const bool was = m_panel.m_updating;
    m_panel.m_updating = true;
    // Read only for the panel, written here.
    if (const auto list = rows.getProperty(namesName()))
        list->setValue(names);
    rows.setPropertyValue(sliceName(), Dom(chosen));
    rows.setPropertyValue(offsetName(), chosen ? m_slices->getPropertyValue(SliceViewModel::RelativeOffsetName) : Dom());
    m_panel.m_updating = was;
}

void SliceChooser::onChosen(const Dom& value)
{
    if (m_panel.m_updating || !m_slices)
        return;
    const std::vector<mc::BridgeSlice> all = m_slices->slices();
    // The reverse of the mapping in show: with numbers 4 and 7, index 2 gives 7, while 0 or 3
    // gives -1, the whole part.
    const int64_t k = value.asInt(0);
    const int64_t number = k >= 1 && k <= int64_t(all.size()) ? all[size_t(k - 1)].number : -1;
    m_slices->onSliceDimensionsAvailable(ClassFeatureID(number < 0 ? -1 : m_panel.m_activeFeature.classID, number));
    // Brings the offset row in line with the new choice before the panel works out which rows can
    // be edited.
    show();
    m_panel.refreshReadOnlyStates();
}

void SliceChooser::onOffsetChanging(const Dom& value, bool* cancel)
{
    if (m_panel.m_updating || !cancel || !m_slices)
        return;
    // Drops an earlier refusal, so that a message left after this call belongs to this edit.
    m_panel.m_lastRefusal.clear();
    if (m_slices->selectedSlice() < 0) {
        *cancel = true;
        m_panel.m_lastRefusal = QCoreApplication::translate("DeckAttributesViewModel", "Choose a slice first").toStdString();
        return;
    }
    // The slice model's own property judges the value, and its reason is passed on to the panel.
    const std::shared_ptr<Property> offset = m_slices->getProperty(SliceViewModel::RelativeOffsetName);
    if (offset && !offset->validateValue(value)) {
        *cancel = true;
        m_panel.m_lastRefusal = m_slices->lastRefusal();
    }
}

void SliceChooser::onOffsetChanged(const Dom& value)
{
    if (m_panel.m_updating || !m_slices || m_slices->selectedSlice() < 0)
        return;
    // The part's slices keep the kind their offset had.
    if (!m_slices->setPropertyValue(SliceViewModel::RelativeOffsetName, value))
        return;
    // The order matters: the offset is saved, the rows are read back from the saved slices, and
    // then the undo point is made over the finished change.
    m_slices->saveModel();
    show();
    m_panel.createUndoPointOnly();
}

} // namespace BridgeViewModels
} // namespace kvon
