#pragma once

// The dimensions card of a sliced part (a deck or a girder): the part values
// of each of its slices, the choice of one slice, whose values the card then
// shows and edits, and that slice's offset along its part (relative, in
// percent of the part's length, or absolute from the nearer end, shown as a
// percent too). Slices are kept apart; edits wait until `saveModel`.

#include "ComponentDimensionsViewModel.h"

#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/FeatureType.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kvon::ModelCore {
class IBridgeModelComponent;
} // namespace kvon::ModelCore

namespace kvon::Platform::Properties {
class Property;
} // namespace kvon::Platform::Properties

namespace kvon {
namespace BridgeViewModels {

class SliceViewModel : public ComponentDimensionsViewModel {
public:
    static const char* const OffsetTypeName;
    static const char* const RelativeOffsetName;
    static const char* const SliceOffsetEnableName;
    static const char* const SliceTypeEnableName;
    static const char* const SliceTypeNames;
    // The words the card's refresh property takes besides the base's.
    static const char* const UndoPointOnlyName;

    // Marker states of the edited rows.
    enum Marker { MarkerShown = 0, MarkerEdited = 2, MarkerKept = 4 };

    // The component's dimension rows and, for a deck or a girder, the slice
    // rows; a deck's slope rows take their access from `accessStates`.
    SliceViewModel(int64_t modelContext, const ClassFeatureID& component,
                   const std::map<std::string, Platform::Properties::Property::Access>& accessStates = {});
    ~SliceViewModel() override;

    std::shared_ptr<ModelCore::IBridgeModelComponent> componentModel() const;

    std::vector<ModelCore::BridgeSlice> slices() const;
    // Chooses the slice of that number (its feature id; -1: none, the part's
    // own values); false when the part is gone or has no such slice.
    bool onSliceDimensionsAvailable(const ClassFeatureID& slice);
    int64_t selectedSlice() const { return m_selectedSlice; }
    // The panel's slice chooser chose it (as the card of a deck or girder
    // panel): selected, shown at the next refresh, saved with the rows.
    void setSlice(int64_t number) override;
    bool supportsMultipleDimensions() const override { return m_selectedSlice < 0; }
    bool supportsSlices() const override { return true; }

    // The values the card shows: the chosen slice's, else the part's own.
    std::map<std::wstring, Dom> overrideDimensions() const override;
    int marker(const std::string& name) const;
    void setMarker(const std::string& name, int state);

    // The length slice offsets are measured along; 0 without a chosen slice.
    double getParentLength() const;
    double sliceOffsetPercent(double parentLength, const ModelCore::BridgeSlice& slice) const;

    void refreshFromModel() override;
    // Writes the pending dimensions and offset, one commit; false when
    // nothing changed. Hides the base's save, which this one takes over.
    bool saveModel();
    // A slice's part values: those the extension database keeps for it
    // under its bridge's current record and proposal, else (none stored, or
    // in Tessaly mode) the slice's own.
    static std::map<std::string, double> SliceDimensions(int64_t modelContext,
                                                         const ModelCore::IBridgeModelComponent& part,
                                                         const ModelCore::BridgeSlice& slice);

    // Sets a value on every slice of the part that keeps parameters (the
    // deck's haunches reach its slices so); false when none changed.
    static bool setOnEverySlice(ModelCore::IBridgeModelComponent& part, const std::string& name, double value);

protected:
    // One call per slice (the chosen one alone when there is one).
    void processAdditionalDimmensions(DimensionsConsumer consumer) override;

private:
    void initalize();
    ModelCore::FeatureType componentType() const;
    bool validateSliceOffsetChange(double parentLength, double percent, double* adjustedPercent);
    void onSlicePropertyChanged(const Platform::Properties::Property* property, const Dom& value);
    // The row's marker reads edited.
    void onSlicePropertyValueChanged(const Platform::Properties::Property* property, const Dom& value);
    void onOffsetPropertyChanging(const Platform::Properties::Property* property, const Dom& value, bool* cancel);
    bool saveModelInternal(bool commit);
    bool saveModelSlices(bool commit);
    // The part's update, then its bridge's new record.
    bool commitSlices(ModelCore::IBridgeModelComponent& part);
    void resetMarkers();

    int64_t m_selectedSlice = -1;
    std::map<std::string, Dom> m_slicePending;
};

} // namespace BridgeViewModels
} // namespace kvon
