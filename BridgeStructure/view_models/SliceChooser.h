#pragma once

// The slice rows of a sliced part's panel (a deck's or a girder's): the
// choice of one slice ("<prefix>Slice", index 0 the whole part, the names in
// "<prefix>SliceNames") and that slice's offset in percent of the parent
// length ("<prefix>SliceOffset"), saved into the part's slices at once. The
// rows exist only for a part that keeps slices.

#include "SliceViewModel.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kvon {
namespace BridgeViewModels {

class StructureAttributesViewModelBase;

class SliceChooser {
public:
    // The rows go into `panel`'s properties; a chosen slice asks it to read
    // the rows' access again, a saved offset gives it one undo point.
    // `wholePart` names index 0 ("Whole deck").
    SliceChooser(StructureAttributesViewModelBase& panel, std::string prefix, std::string wholePart);
    ~SliceChooser();
    SliceChooser(const SliceChooser&) = delete;
    SliceChooser& operator=(const SliceChooser&) = delete;

    // Adds the rows when the panel's part keeps slices; false (no rows) otherwise.
    bool addRows();
    bool hasRows() const { return m_slices != nullptr; }
    // The chosen slice's number; -1 for the whole part.
    int64_t chosenSlice() const { return m_slices ? m_slices->selectedSlice() : -1; }
    // The rows read the panel's part (a new row after a layout) again.
    void show();

    std::string sliceName() const { return m_prefix + "Slice"; }
    std::string namesName() const { return m_prefix + "SliceNames"; }
    std::string offsetName() const { return m_prefix + "SliceOffset"; }

private:
    void onChosen(const Dom& value);
    void onOffsetChanging(const Dom& value, bool* cancel);
    void onOffsetChanged(const Dom& value);

    StructureAttributesViewModelBase& m_panel;
    std::string m_prefix;
    std::string m_wholePart;
    std::unique_ptr<SliceViewModel> m_slices;
};

} // namespace BridgeViewModels
} // namespace kvon
