// The section builders of the roundabout property stack: one panel
// template per section, in the collection of its level (0 the whole
// roundabout, 1 the roundel, 2 an arm), each row bound by key to the
// level's view model.

#include "RoundaboutSelectionSetHelper.h"

#include "JunctionRowLimits.h"
#include "JunctionToolTipLink.h"
#include "RoundaboutStylePickerCallbacks.h"
#include "RoundaboutViewModelHelper.h"

#include "../RoadsHighwaysUiConstants.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SharedPanels/DataSourceTranslator.h>

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleModificator.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/RoundaboutArmViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/RoundaboutRoundelViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/RoundaboutViewModel.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <QCoreApplication>

namespace kvon {

using Platform::Properties::Property;
using Platform::Properties::SimpleModificator;
using ViewModels::Intersection::RoundaboutArmViewModel;
using ViewModels::Intersection::RoundaboutRoundelViewModel;
using ViewModels::Intersection::RoundaboutViewModel;
using ViewModels::Intersection::ViewModelBase;

namespace {

// The roundel's centre from the junction point, [x, y] in metres, shown as
// "x, y" in the length display unit.
class IxOffsetFormatter : public Platform::Properties::IModificator {
protected:
    // Hands back the display text through newValue, which points into an object that context takes
    // over. A value of [12.5] has no second entry, so it is shown as the converted 12.5 and the
    // converted 0.
    void changing(const Property&, const Property&, const Dom& value, bool*, const Dom*& newValue,
                  std::unique_ptr<IContext>& context) override
    {
        // Gives 0.0 when the value is not an array, is too short or holds something other than a
        // number at i, so a value that is still null shows two zeros and does not fail.
        const auto at = [&value](std::size_t i) {
            return value.isArray() && value.size() > i && value[i].isNumber() ? value[i].asDouble() : 0.0;
        };
        const QString text =
            QStringLiteral("%1, %2")
                .arg(PropertyFormatStringUtils::getConvertedAndFormattedDistance(at(0), true, true), 0, QLatin1Char(' '))
                .arg(PropertyFormatStringUtils::getConvertedAndFormattedDistance(at(1), true, true), 0,
                     QLatin1Char(' '));
        // The text needs an owner that outlives this call. Moving the unique_ptr into context does
        // not move the DomContext itself, so the address taken for newValue stays valid for as
        // long as the caller keeps context.
        auto shown = std::make_unique<DomContext>(Dom(text.toUtf8().toStdString()));
        newValue = &shown->value;
        context = std::move(shown);
    }
};

using H = RoundaboutSelectionSetHelper;

// Adds a length row that displays a value but takes no input. Label and tooltip arrive
// untranslated and pass through H::Tr here, so callers hand over the source texts. Lengths that
// can be edited go through rsshSpin.
PropertyLayoutDescriptor& rsshLength(PanelLayoutTemplate& section, const char* key, const char* label,
                                     const char* tooltip)
{
    return section.add(RowConfig::TextfieldForUnitType(UT_Length, key, H::Tr(label), true))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .setToolTip(H::Tr(tooltip))
        .setEditable(false, true);
}

// Adds an editable number row limited to minimum and maximum. It sets no unit converters, because
// the slope row is dimensionless; callers with a length or an angle chain addUnitConverters onto
// the returned descriptor. The suffix is empty unless the caller gives one, as the slope row does
// with "%".
PropertyLayoutDescriptor& rsshSpin(PanelLayoutTemplate& section, const char* key, const char* label,
                                   const char* tooltip, UnitType type, double minimum, double maximum,
                                   const char* suffix = "")
{
    return section.add(RowConfig::SpinBoxForDouble(key, H::Tr(label), type, 2, minimum, maximum, 1.0, suffix))
        .setToolTip(H::Tr(tooltip));
}

// Serves both the roundabout and the roundel level, which pass their own view model's key.
PropertyLayoutDescriptor& rsshOffset(PanelLayoutTemplate& section, const char* key)
{
    // The formatter works toward the view only and nothing turns "x, y" back into an array. The
    // row therefore has to stay closed to input: an edited text would reach the model as a string
    // where the formatter expects two numbers.
    return section.add(RowConfig::Textfield(key, H::Tr("Intersection Offset")))
        .addHandler(std::make_shared<IxOffsetFormatter>(), PropertyLayoutDescriptor::ToView, false)
        .setToolTip(H::Tr("The offset between Intersection and roundabout center point"))
        .setEditable(false, true);
}

// Adds a whole-number row that takes no input. clearOnEmpty is passed straight on to the row's
// configuration, and each caller chooses it for its own count.
PropertyLayoutDescriptor& rsshCount(PanelLayoutTemplate& section, const char* key, const char* label,
                                    const char* tooltip, bool clearOnEmpty)
{
    return section.add(RowConfig::TextfieldForIntegers(key, H::Tr(label), clearOnEmpty, UT_Dimensionless))
        .setToolTip(H::Tr(tooltip))
        .setEditable(false, true);
}

// The row shows the translated junction type; a chosen translated name goes
// back to the model as the type's key, any other text as it is.
std::shared_ptr<SimpleModificator> rsshJunctionTypeText(bool toView)
{
    // One function serves both directions, with toView captured by value, so the row needs two
    // separate modificators. A value that is not a string is treated as empty text in either
    // direction.
    return SimpleModificator::Create([toView](const Dom& value) {
        const std::string text = value.isString() ? value.asString() : std::string();
        // The stored key itself is the source text for the lookup. Qt returns the source text when
        // it finds no translation, so an unknown type appears under its key.
        if (toView)
            return Dom(QCoreApplication::translate("kvon::RoundaboutStack", text.c_str()).toUtf8().toStdString());
        // These names have to be the same constants that RoundaboutStylePickerCallbacks::getStyles
        // offers. If the two differed, a picked name would match neither test and would be stored
        // as it is, and RoundaboutViewModelHelper::hasData would no longer recognise a roundabout.
        if (text == JunctionTypeIntersectionName)
            return Dom(std::string(RoundaboutViewModel::kstr_junctionType_Intersection));
        if (text == JunctionTypeRoundaboutName)
            return Dom(std::string(RoundaboutViewModel::kstr_junctionType_Roundabout));
        return Dom(text);
    });
}

} // namespace

// Builds the rows that say what the junction is and which design standard it follows. The type row
// is the one whose change can empty the stack: once the stored type is no longer the roundabout
// key, RoundaboutViewModelHelper::hasData returns false at this level.
void RoundaboutSelectionSetHelper::buildTypeSection()
{
    auto section = m_collections[0]->addPanel(int(StackFeature::Type));
    // The two handlers belong together. Without the first the row would show the model's raw key,
    // and without the second the chosen display name would be written to the model in place of the
    // key.
    section->add(RowConfig::StylePreviewControl(RoundaboutViewModel::kstr_junctionType, Tr("Junction Type"),
                                                m_pickerCallbacks))
        .addHandler(rsshJunctionTypeText(true), PropertyLayoutDescriptor::ToView, false)
        .addHandler(rsshJunctionTypeText(false), PropertyLayoutDescriptor::FromView, false);
    section->add(RowConfig::Textfield(RoundaboutViewModel::kstr_standardSource, Tr("Standard Source")))
        .setToolTip(Tr("The source of current design standard"))
        .setEditable(false, true);
    // The bind callback keeps a plain pointer, so this helper has to outlive every binding of the
    // row.
    RoundaboutSelectionSetHelper* self = this;
    // The items are filled in when the row is bound, not here, because the available standards
    // come from the view model of the junction that is selected at that time.
    section->add(RowConfig::Dropdown(RoundaboutViewModel::kstr_standard, Tr("Standard"), true))
        .setToolTip(Tr("Select the standard of the roundabout"))
        .onBind([self](const std::string&, IViewModelHelper&, const RowConfig* row) { self->bindStandards(row); });
}

// Fills the dropdown from the current roundabout view model. Each binding builds the list anew, so
// standards of a previously selected junction do not linger.
void RoundaboutSelectionSetHelper::bindStandards(const RowConfig* row)
{
    // The cast gives null when nothing is selected and also when the current level is the roundel
    // or an arm, whose view models are of other types. The row's items are then left as they were.
    const auto* viewModel = dynamic_cast<const RoundaboutViewModel*>(m_viewModelHelper->viewModel());
    if (!viewModel || !row)
        return;
    Dom items = Dom::Array();
    // Each item pairs the standard's name with its key, both converted to UTF-8.
    for (const auto& standard : viewModel->availableDesignStandards())
        items.append(RowConfig::DropdownItem(ToUtf8(standard.name), ToUtf8(standard.key)));
    // The list is set in one step after it is complete, so listeners see a single change and no
    // half-filled dropdown. With no standards available an empty array is set.
    row->getProperty("items")->setValue(items);
}

// Summarises the roundabout's dimensions without letting them be edited. Diameter, apron and
// island can be changed one level down, where buildRoundelGeometrySection offers them as spin
// boxes.
void RoundaboutSelectionSetHelper::buildRoundaboutGeometrySection()
{
    auto section = m_collections[0]->addPanel(int(StackFeature::Geometry));
    rsshOffset(*section, RoundaboutViewModel::kstr_ixOffset);
    rsshLength(*section, RoundaboutViewModel::kstr_icdDiameter, "Inscribed Circle Diameter",
               "Inscribed Circle Diameter of the roundel");
    rsshLength(*section, RoundaboutViewModel::kstr_apronWidth, "Apron Width", "Apron width of the roundel");
    rsshLength(*section, RoundaboutViewModel::kstr_islandDiameter, "Center Island Diameter",
               "Center island diameter of the roundel");
    rsshCount(*section, RoundaboutViewModel::kstr_armCount, "Arms", "The counts of the arm", true);
}

// Both keys come from ViewModelBase, so these rows do not depend on anything specific to the
// roundabout view model.
void RoundaboutSelectionSetHelper::buildLifespanSection()
{
    auto section = m_collections[0]->addPanel(int(StackFeature::Lifespan));
    section->add(RowConfig::DatePicker(ViewModelBase::kstr_creationDate, Tr("Creation Date"), std::string()));
    section->add(RowConfig::DatePicker(ViewModelBase::kstr_terminationDate, Tr("Termination Date"), std::string()));
}

void RoundaboutSelectionSetHelper::buildUserDataSection()
{
    auto section = m_collections[0]->addPanel(int(StackFeature::Advanced));
    // The return type has to be spelled out as a reference. With a deduced type the lambda would
    // return a copy of the descriptor, and the handler chained onto the data source row would be
    // attached to that copy instead of the row.
    const auto readOnly = [&section](const char* key, const char* label) -> PropertyLayoutDescriptor& {
        return section->add(RowConfig::Textfield(key, Tr(label))).setEditable(false, true);
    };
    readOnly(ViewModelBase::kstr_id, "ID");
    KvonDocument* doc = document();
    // The translator receives the database pointer at the time the section is built, or null when
    // there is no document or no model. It works toward the view only, which suits a row that
    // takes no input.
    readOnly(ViewModelBase::kstr_dataSource, "Data Source")
        .addHandler(std::make_shared<DataSourceTranslator>(doc && doc->Model() ? doc->Model()->Db() : nullptr),
                    PropertyLayoutDescriptor::ToView, false);
    readOnly(ViewModelBase::kstr_externalId, "External ID");
    readOnly(ViewModelBase::kstr_uniqueIdentifier, "Unique Identifier");
    section->add(RowConfig::Textfield(ViewModelBase::kstr_tag, Tr("Tag")));
    section->add(RowConfig::Textfield(ViewModelBase::kstr_userData, Tr("User Data")));
    RoundaboutSelectionSetHelper* self = this;
    // The callback keeps a plain pointer to this helper and leaves all lookups to editToolTip, so
    // nothing about the selection is fixed while the panel is built.
    section->add(RowConfig::Linkfield(ViewModelBase::kstr_tooltip, Tr("Tooltip"), "...", Tr("Edit link..."),
                                      [self](const RowConfig& row) { self->editToolTip(row); }));
    section->add(RowConfig::Textfield(ViewModelBase::kstr_link, Tr("Link")));
}

// Looks up the document and the junction at the moment of the click, so the edit applies to the
// current selection. Without a document the model is passed as null, and without a view model the
// junction id is (-1, -1).
void RoundaboutSelectionSetHelper::editToolTip(const RowConfig& row)
{
    KvonDocument* doc = document();
    JunctionToolTipLink::Edit(doc ? doc->Model() : nullptr, m_viewModelHelper->junctionId(), row);
}

void RoundaboutSelectionSetHelper::buildDescriptionSection()
{
    auto section = m_collections[0]->addPanel(int(StackFeature::Description));
    section->add(RowConfig::Textedit(ViewModelBase::kstr_description, Tr("Click to start typing..."), std::string()));
}

// Builds the editable counterpart of the roundabout's geometry rows. The ranges written here are
// fixed in the template; only the diameter row also receives limits from the view model when it is
// bound.
void RoundaboutSelectionSetHelper::buildRoundelGeometrySection()
{
    using VM = RoundaboutRoundelViewModel;
    auto section = m_collections[1]->addPanel(int(StackFeature::Geometry));
    // The box takes what the roundel can be: a diameter outside it is
    // refused whole with the range in words, not dropped by the model.
    rsshSpin(*section, VM::kstr_icdDiameter, "Inscribed Circle Diameter", "Inscribed Circle Diameter of the roundel",
             UT_Length, 0, 200000)
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .onBind([](const std::string&, IViewModelHelper& helper, const RowConfig* row) {
            // The limits are named by key and looked up through the helper passed in, so they
            // belong to the roundel being bound. The lambda captures nothing and does not depend
            // on this object's lifetime.
            if (row)
                JunctionRowLimits::Bind(helper, *row, VM::kstr_minIcdDiameter, VM::kstr_maxIcdDiameter, true);
        });
    rsshSpin(*section, VM::kstr_apronWidth, "Apron Width", "Apron width of the roundel", UT_Length, 0, 50000)
        .addUnitConverters(UT_Length, Unit(49), Unit(49));
    rsshSpin(*section, VM::kstr_islandDiameter, "Center Island Diameter", "Center island diameter of the roundel",
             UT_Length, 0, 50000)
        .addUnitConverters(UT_Length, Unit(49), Unit(49));
    rsshOffset(*section, VM::kstr_ixOffset);
    // An elevation can lie below zero, so this range runs to both sides of it, unlike the widths
    // and diameters above.
    rsshSpin(*section, VM::kstr_centralElevation, "Center Point Elevation", "The elevation of the center point",
             UT_Length, -50000, 50000)
        .addUnitConverters(UT_Length, Unit(49), Unit(49));
}

void RoundaboutSelectionSetHelper::buildRoundelLanesSection()
{
    using VM = RoundaboutRoundelViewModel;
    // This panel has an id of its own because the level already has a panel for the Geometry
    // feature. buildRoundelSlopeSection refers to the same id, so a change here must be made there
    // too.
    auto section = m_collections[1]->addPanel("RoundelLanes", Tr("Lane Widths"), int(StackFeature::Geometry));
    // The template allows 1 to 3 lanes, and binding then applies the minimum and maximum that the
    // view model holds for this roundel.
    section->add(RowConfig::SpinBoxForInt(VM::kstr_circulatingLanes, Tr("Circulating Lanes"), 1, 3, 1, std::string()))
        .setToolTip(Tr("The count of circulating lanes, each as wide as the lanes now"))
        .onBind([](const std::string&, IViewModelHelper& helper, const RowConfig* row) {
            if (row)
                JunctionRowLimits::Bind(helper, *row, VM::kstr_minCirculatingLanes, VM::kstr_maxCirculatingLanes, false);
        });
    rsshLength(*section, VM::kstr_laneWidth, "Total Width of Lanes", "The total width of lanes");
}

void RoundaboutSelectionSetHelper::buildRoundelSlopeSection()
{
    using VM = RoundaboutRoundelViewModel;
    // The last argument is the id given to the lanes panel in buildRoundelLanesSection, and the
    // two strings must stay equal.
    auto section = m_collections[1]->addPanel("RoundelSlope", Tr("Tilted Plane"), std::string("RoundelLanes"));
    // The slope is a dimensionless number from -10 to 10 with a percent sign after it, so it gets
    // no unit converters. The bearing below is an angle and does.
    rsshSpin(*section, VM::kstr_planeSlope, "Slope", "The slope of the tilted plane", UT_Dimensionless, -10, 10, "%");
    rsshSpin(*section, VM::kstr_planeBearing, "Bearing", "The bearing of the tilted plane", UT_Angle, 0, 360)
        .addUnitConverters(UT_Angle, Unit(49), Unit(49));
}

// Shows one arm's measurements, none of which can be edited here. Which arm they describe is
// settled by the armIndex given to RoundaboutViewModelHelper::select, not by anything in the
// template.
void RoundaboutSelectionSetHelper::buildArmGeometrySection()
{
    using VM = RoundaboutArmViewModel;
    auto section = m_collections[2]->addPanel(int(StackFeature::Geometry));
    rsshLength(*section, VM::kstr_deflection, "Deflection", "The deflection of the arm");
    rsshLength(*section, VM::kstr_length, "Length", "The length of the arm");
    rsshLength(*section, VM::kstr_verticalTransitionRadius, "Vertical Transition Radius",
               "The vertical transition radius of the arm");
    rsshCount(*section, VM::kstr_entryLanesAtYieldLine, "Entry Lanes at Yield Line",
              "The count of entry lanes at yield line", false);
    rsshCount(*section, VM::kstr_exitLanesAtYieldLine, "Exit Lanes at Roundel", "The count of exit lanes at roundel",
              true);
}

} // namespace kvon
