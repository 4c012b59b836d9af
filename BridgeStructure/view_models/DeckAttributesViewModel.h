#pragma once

// The panel's view model of one bridge deck: its name, its analysis values
// (concrete strength, loads, barrier widths; concrete girder bridges only),
// the girder continuity over the bridge's piers, its haunches (offered when
// the deck keeps both haunch values) and its read-only length and widths.
// It is the deck's component view model too (size, styling, texts). Edits
// wait in the pending values, with their markers, until saved; a continuity
// is applied at once; a haunch edit lays the bridge out again, its girders
// and piers following.

#include "ComponentAttributesViewModel.h"

#include <Oriv_Platform/Properties/Property.h>

#include <map>
#include <memory>
#include <string>

namespace kvon::ModelCore {
class IBridgeModelComponent;
}

namespace kvon {
namespace BridgeViewModels {

class SliceChooser;

class DeckAttributesViewModel : public ComponentAttributesViewModel {
public:
    static const char* const LengthName;
    static const char* const StartWidthName;
    static const char* const EndWidthName;
    static const char* const ConcreteStrengthName;
    static const char* const SuperimposedDeadloadName;
    static const char* const WearingSurfaceThicknessName;
    static const char* const LeftBarrierWidthName;
    static const char* const RightBarrierWidthName;
    static const char* const GirderContinuityName;
    static const char* const GirderContinuitiesName;
    static const char* const HasHaunchesName;
    static const char* const DeckNominalHaunchHeightName;
    // The slice chooser of a sliced deck: 0 the whole deck, k its k-th
    // slice; the chosen slice's offset in percent of the bridge's length;
    // the chooser's texts.
    static const char* const DeckSliceName;
    static const char* const DeckSliceOffsetName;
    static const char* const DeckSliceNamesName;
    // The deck's slopes, rows of its dimensions card.
    static const char* const LeftDeckSlopeSlicePropertyName;
    static const char* const RightDeckSlopeSlicePropertyName;
    static const wchar_t* const HasHaunchesPropertyName;
    static const wchar_t* const NominalHaunchHeightPropertyName;
    // The haunch heights over each girder that the deck and its slices
    // keep; the panel's one nominal height is written to all of them.
    static const wchar_t* const LeftInnerGirder1HaunchHeightName;
    static const wchar_t* const LeftInnerGirder2HaunchHeightName;
    static const wchar_t* const LeftInnerGirder3HaunchHeightName;
    static const wchar_t* const RightInnerGirder1HaunchHeightName;
    static const wchar_t* const RightInnerGirder2HaunchHeightName;
    static const wchar_t* const RightInnerGirder3HaunchHeightName;
    static const wchar_t* const LeftmostGirderHaunchHeightName;
    static const wchar_t* const RightmostGirderHaunchHeightName;
    static const wchar_t* const MidGirderHaunchHeightName;

    // `typeName`: the deck's name when it has none ("Deck 1").
    DeckAttributesViewModel(int64_t modelContext, const ClassFeatureID& deck, const std::string& typeName);
    ~DeckAttributesViewModel() override;

    std::shared_ptr<ModelCore::IFeature> featureModel() const override;
    std::shared_ptr<ModelCore::IBridgeModelComponent> deckModel() const;
    void refreshFromModel() override;
    void saveModel(bool reselect) override;
    std::vector<NavigationEntry> getParentsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                      const std::string& keyPrefix,
                                                      const std::string& titlePrefix) override;
    std::vector<NavigationEntry> getSiblingsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                       const std::string& keyPrefix,
                                                       const std::string& titlePrefix) override;

    int64_t chosenSlice() const override;

    // The slope rows read only (1) where the road that carries the deck's
    // bridge sets its slopes, else typed (3); the map is left as it was
    // without the deck, its bridge or its road.
    static void getOverrideAccessStates(int64_t modelContext, const ClassFeatureID& deck,
                                        std::map<std::string, Platform::Properties::Property::Access>& accessStates);

    // The haunch values found for the deck: both keys or neither.
    const std::map<std::wstring, double>& haunchParameters() const { return m_haunches; }

protected:
    void initAttributeProperties();
    void initGeometryProperties();
    // Its own rows read from the model again.
    void onModelAttributesChanged();
    // Written into the deck's parameter set, pending until the deck's update.
    bool setHaunched(bool on);
    bool setNominalHaunchedHeight(double height);

private:
    // The haunch values of the deck's parameter set, else of its catalogue
    // size; both or neither.
    void initAdditionalProperties();
    std::string featureName() const;
    void onDeckValueChanging(const Platform::Properties::Property* property, const Dom& value, bool* cancel);
    void onHaunchHeightChanging(const Platform::Properties::Property* property, const Dom& value, bool* cancel);
    void onContinuityPropertyChanged(const Platform::Properties::Property* property, const Dom& value);

    void addSliceRows();
    void showChosenSlice();

    std::map<std::wstring, double> m_haunches;
    std::unique_ptr<SliceChooser> m_slices;
};

} // namespace BridgeViewModels
} // namespace kvon
