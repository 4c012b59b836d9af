// The section builders of the road property stack: one panel template per
// section, each row bound by key to the road's view model.

#include "RoadSelectionSetHelper.h"

#include "RoadStackValidators.h"
#include "RoadViewModelHelper.h"

#include <Framework/SharedPanels/StylePickerCallbacks.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleModificator.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Platform/Properties/UnitChanger.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadAttributesViewModel.h>
#include <Styles/StyleType.h>
#include <UIPlatform/API/LayoutManagement/IViewModelHelper.h>
#include <UIPlatform/API/SharedPanels/AngleFormatter.h>
#include <UIPlatform/API/SharedPanels/ElevationRangeFormatter.h>
#include <UIPlatform/API/SharedPanels/GradeFormatter.h>
#include <UIPlatform/API/SharedPanels/GradingRangeFormatter.h>
#include <UIPlatform/API/SharedPanels/IPanelView.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/SharedPanels/StationFormatter.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>
#include <QString>

namespace kvon {

using Platform::Properties::Property;
using Platform::Properties::SimpleModificator;
using Platform::Properties::UnitChanger;
using RoadViewModels::RoadAttributesViewModel;

namespace {

using VM = RoadAttributesViewModel;

// Adds a length row that is typed by unit type and converted on its way to and from the view. The
// descriptor comes back by reference, so callers chain tooltips, validators and editability onto
// it. Editability is not set here: a row that only reports a length has to add setEditable(false,
// true) itself, as addActiveZoneRows does.
PropertyLayoutDescriptor& rssbLength(PanelLayoutTemplate& section, const char* key, const char* caption)
{
    return section.add(RowConfig::TextfieldForUnitType(UT_Length, key, RoadSelectionSetHelper::Tr(caption), true))
        .addUnitConverters(UT_Length, Unit(49), Unit(49));
}

// Stations are results of the road's geometry in these sections, so unlike rssbLength this makes
// the row read-only at once and callers add only a tooltip. The raw number goes to a
// StationFormatter for display.
PropertyLayoutDescriptor& rssbStation(PanelLayoutTemplate& section, const char* key, const char* caption)
{
    return section.add(RowConfig::Textfield(key, RoadSelectionSetHelper::Tr(caption)))
        .addFormatter(std::make_shared<StationFormatter>())
        .setEditable(false, true);
}

// Starts a section folded. The template may be null, may have no shared panel yet, or that panel
// may have no view; in each of these cases nothing happens and the section keeps its default
// state. It acts on the panel, not on rows, so it can run before the rows are added.
void rssbCollapse(const std::shared_ptr<PanelLayoutTemplate>& section)
{
    const auto shared = section ? section->sharedPanel() : nullptr;
    if (IPanelView* view = shared ? shared->getPanelView() : nullptr)
        view->panel().setCollapsed(true);
}

// A text for an integer code; empty for any code not listed.
std::shared_ptr<SimpleModificator> rssbCodeText(std::vector<std::pair<int64_t, const char*>> texts)
{
    // The table is captured by value because the modificator outlives this call. It holds plain
    // character pointers, so the texts have to be string literals. Translation happens on each
    // display, not when the row is built.
    return SimpleModificator::Create([texts](const Dom& value) {
        // A value that is not a number counts as code 0, which no table here lists, so it ends as
        // an empty text. Numbers arrive as doubles and lose any fraction: 2.0 becomes 2 and finds
        // "Match lane slopes" in the shoulder table. The first matching entry wins.
        const int64_t code = value.isNumber() ? int64_t(value.asDouble()) : 0;
        for (const auto& [c, text] : texts)
            if (c == code)
                return Dom(RoadSelectionSetHelper::Tr(text));
        return Dom(std::string());
    });
}

// Each pair is text first, then key, the reverse of the key and caption order of the row helpers
// above. Only the text is translated; the key goes into the item unchanged because it is what the
// view model property receives. The items keep the order of the list.
Dom rssbDropdownItems(std::initializer_list<std::pair<const char*, const char*>> items)
{
    Dom out = Dom::Array();
    for (const auto& [text, key] : items)
        out.append(RowConfig::DropdownItem(RoadSelectionSetHelper::Tr(text), key));
    return out;
}

} // namespace

// Fills m_allSections with every section the road stack can offer; which of them appear is a
// separate choice, held in m_shownSections. m_allSections and m_roadViewModelHelper must exist
// before this runs, since the builders dereference both. Besides adding panels, the attributes and
// grading builders store rows in members that later layout changes work on.
void RoadSelectionSetHelper::buildSections()
{
    buildEditModeSection();
    buildStyleSection();
    buildLanesForwardSection();
    buildLanesBackwardSection();
    buildAttributesSection();
    buildGeometrySection();
    buildSublayersSection();
    buildSuperelevationInputSection();
    buildDetectedSuperelevationSection();
    buildSuperelevationOutputSection();
    buildLineGeometrySection();
    buildCurveGeometrySection();
    buildAdvancedCurveGeometrySection();
    buildSpiralGeometrySection();
    buildSpiralInGeometrySection();
    buildSpiralOutGeometrySection();
    buildMaterialSection();
    buildGradingSection();
    buildRoadSideGradingSection();
    buildBenchingSection();
    buildRetainingWallSection();
    buildLifespanSection();
    buildUserDataSection();
    buildDescriptionSection();
}

void RoadSelectionSetHelper::buildEditModeSection()
{
    auto section = m_allSections->addPanel("editMode", RoadSelectionSetHelper::Tr("Selected Mode"), std::string());
    std::weak_ptr<RoadSelectionSetHelper> weak = weak_from_this();
    RoadSelectionSetHelper* self = this;
    // This row names no view model key. Both the making of its control and its binding are routed
    // back to this helper, so createEditModeRow and bindEditModeRow have to agree on what the row
    // contains.
    section
        ->add(RowConfig::Generic(
            [self](const RowConfig& row) { return self->createEditModeRow(row); }, std::string()))
        .setEditable(true, true)
        .onBind([self](const std::string& name, IViewModelHelper& helper, const RowConfig* row) {
            self->bindEditModeRow(name, helper, row);
        });
}

void RoadSelectionSetHelper::buildStyleSection()
{
    auto section = m_allSections->addPanel("style", RoadSelectionSetHelper::Tr("Style"), int(StackFeature::Type));
    // ZoneValue is also the key of the lane count in addLaneRows. The same property is thus picked
    // as a style here and entered as an integer there, so code handling it must not assume one
    // type from the key alone. The two wide names pass through QString to become UTF-8, which the
    // row configuration takes.
    section->add(StylePickerCallbacks::RowConfig(VM::ZoneValue, RoadSelectionSetHelper::Tr("Style"),
                                                 QString::fromStdWString(Road::BaseClassName()).toStdString(),
                                                 QString::fromStdWString(CityFeature::_ManualStyle()).toStdString()));
    addActiveZoneRows(*section);
}

void RoadSelectionSetHelper::buildLanesForwardSection()
{
    // The rows are the same as in the backward section, with the same keys. Only the section's tag
    // and title tell the direction, so a handler that needs it cannot get it from the row's key.
    addLaneRows(*m_allSections->addPanel("lanesForward", RoadSelectionSetHelper::Tr("Lanes Forward"), std::string("style")));
}

void RoadSelectionSetHelper::buildLanesBackwardSection()
{
    // Names the forward section by its tag as neighbour; the tag is plain text, so renaming
    // "lanesForward" means changing it here too.
    addLaneRows(*m_allSections->addPanel("lanesBackward", RoadSelectionSetHelper::Tr("Lanes Backward"), std::string("lanesForward")));
}

// Shared by both lane sections, so a change here affects forward and backward alike. The count
// runs from 0 to 16 in steps of 1; 0 is a valid entry.
void RoadSelectionSetHelper::addLaneRows(PanelLayoutTemplate& section)
{
    section.add(RowConfig::SpinBoxForInt(VM::ZoneValue, RoadSelectionSetHelper::Tr("Lanes"), 0, 16, 1, std::string()))
        .setToolTip(RoadSelectionSetHelper::Tr("Enter the number of lanes applied to active road zone"));
    addActiveZoneRows(section);
}

// Closes the style section and both lane sections with the extent of the active zone. All three
// rows only report: the length row needs its own setEditable call, while rssbStation has already
// made the station rows read-only.
void RoadSelectionSetHelper::addActiveZoneRows(PanelLayoutTemplate& section)
{
    rssbLength(section, VM::ZoneLength, "Length").setToolTip(RoadSelectionSetHelper::Tr("Length of active road zone")).setEditable(false, true);
    rssbStation(section, VM::ZoneStart, "Start Station").setToolTip(RoadSelectionSetHelper::Tr("Start station of active road zone"));
    rssbStation(section, VM::ZoneEnd, "End Station").setToolTip(RoadSelectionSetHelper::Tr("End station of active road zone"));
}

void RoadSelectionSetHelper::buildAttributesSection()
{
    // Sections that stand for a StackFeature are added by its number alone, without a tag or
    // title. The road's own sections pass a tag, a title and a neighbour, which is either another
    // tag or a feature number.
    auto section = m_allSections->addPanel(int(StackFeature::Attributes));
    // Owned by m_roadViewModelHelper. The bind callback below keeps just this plain pointer, so
    // the view model helper has to outlive the binding of the row.
    RoadViewModelHelper* helper = m_roadViewModelHelper.get();
    // The list of functions depends on the road, so it is filled when the row is bound and not
    // while the section is built. Without a view model or a row the items stay as they were.
    section->add(RowConfig::Dropdown(VM::RoadFunction, RoadSelectionSetHelper::Tr("Function"), false))
        .setToolTip(RoadSelectionSetHelper::Tr("Select the road function based on type"))
        .onBind([helper](const std::string&, IViewModelHelper&, const RowConfig* row) {
            VM* vm = helper->viewModel();
            if (!vm || !row)
                return;
            Dom items = Dom::Array();
            for (const std::string& function : vm->getRoadFunctions())
                items.append(Dom(function));
            // The finished array is set in one go, so watchers of the items property see one
            // change and no half-filled list.
            row->getProperty("items")->setValue(items);
        });
    // Position of the speed row among the section's rows: the function row added above is 0, so
    // speed is 1. Inserting or removing a row before it means changing this number as well, or an
    // exchange of the speed row would hit a neighbour.
    m_designSpeedRowIndex = 1;
    m_designSpeedRow = RowConfig::TextfieldForUnitType(UT_Speed, VM::DesignSpeed, RoadSelectionSetHelper::Tr("Speed"), true);
    // Made here but not added to the section. It carries the same caption as the single speed row,
    // so that either can stand in the same place; the range comes as text and needs no unit
    // conversion.
    m_designSpeedRangeRow = RowConfig::Textfield(VM::DesignSpeedRange, RoadSelectionSetHelper::Tr("Speed"));
    // The row starts read-only even though it has a validator; the validator matters once the row
    // is made editable. It is built from the view model helper, so it can judge an entry against
    // the road bound at that time.
    section->add(m_designSpeedRow)
        .addUnitConverters(UT_Speed, Unit(49), Unit(49))
        .addValidator(RoadStackValidators::createDesignSpeedValidator(*m_roadViewModelHelper), true, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Design speed of the road"))
        .setEditable(false, true);
    section->add(RowConfig::Textfield(VM::DesignStandards, RoadSelectionSetHelper::Tr("Design Standards")))
        .setToolTip(RoadSelectionSetHelper::Tr("Design standard currently applied to the road"))
        .setEditable(false, true);
    // Shown only while the road breaks its standards; the row's warning
    // tip gives the whole text where the field is too narrow for it.
    auto checks = std::make_shared<std::string>();
    // The predicates and the message share one string, held by a shared pointer since they outlive
    // this function. The second predicate first copies the current text, then reports whether
    // there is any; the message callback returns that copy. With the text "Radius below minimum"
    // the predicate gives true and the tip shows the same words. An empty or non-text value clears
    // the copy and gives false, so no old warning stays behind.
    section->add(RowConfig::Textfield(VM::DesignChecks, RoadSelectionSetHelper::Tr("Design Checks")))
        .addValidator(Platform::Properties::SimpleValidator::Create(
                          [](const Dom&) { return true; },
                          [checks](const Dom& v) {
                              *checks = v.isString() ? v.asString() : std::string();
                              return !checks->empty();
                          },
                          [checks](Platform::Properties::IValidator::State) { return *checks; }, false),
                      true, true)
        .setEditable(false, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Where the road breaks the standards of its design speed"));
    section->add(RowConfig::ToggleButton(VM::SuperElevation, RoadSelectionSetHelper::Tr("Superelevation"), std::wstring()))
        .setToolTip(RoadSelectionSetHelper::Tr("Apply or Remove Superelevation"));
    // back() is the row added just before, so this line has to follow its add directly. With
    // another row added in between, the member would point at the wrong toggle.
    m_superelevationToggle = section->properties().back();
    section->add(RowConfig::ToggleButton(VM::LaneMarking, RoadSelectionSetHelper::Tr("Lane Marking"), std::wstring()));
    m_laneMarkingToggle = section->properties().back();
    // Kept together with the two speed rows and their index, which are positions and rows of this
    // very template.
    m_attributesTemplate = section;
}

// All rows of this section are results, so none can be edited. The two ranges are plain text
// fields whose formatters turn the range value into readable text; the formatter, not the field,
// takes care of their presentation.
void RoadSelectionSetHelper::buildGeometrySection()
{
    auto section = m_allSections->addPanel(int(StackFeature::Geometry));
    rssbLength(*section, VM::RoadLength, "Length").setEditable(false, true).setToolTip(RoadSelectionSetHelper::Tr("Total length of the road"));
    section->add(RowConfig::Textfield(VM::ElevationRange, RoadSelectionSetHelper::Tr("Elevation Range")))
        .addFormatter(std::make_shared<ElevationRangeFormatter>())
        .setEditable(false, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Range of elevation change along the road"));
    section->add(RowConfig::Textfield(VM::GradeRange, RoadSelectionSetHelper::Tr("Grade Range")))
        .addFormatter(std::make_shared<GradingRangeFormatter>())
        .setEditable(false, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Range of grade change along the road"));
}

void RoadSelectionSetHelper::buildSublayersSection()
{
    auto section = m_allSections->addPanel("Sublayers", RoadSelectionSetHelper::Tr("Sublayers"), std::string("grading"));
    // Read once while the section is built. Both spin boxes keep this number of decimals until the
    // sections are built again, so a change of the unit settings does not reach them by itself.
    const int precision = UnitsManager::getPrecision(UT_Length);
    // The depth starts at 0.1 and so cannot be set to nothing, while the extent below may go down
    // to 0.
    section->add(RowConfig::SpinBoxForDouble(VM::SublayersDepth, RoadSelectionSetHelper::Tr("Depth"), UT_Length, precision, 0.1, 1.0, 0.01,
                                             std::string()))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .setEditable(true, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Sublayer depth"));
    section->add(RowConfig::SpinBoxForDouble(VM::SublayersWidth, RoadSelectionSetHelper::Tr("Extent"), UT_Length, precision, 0.0, 10.0, 0.1,
                                             std::string()))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .setEditable(true, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Sublayer extent"));
    // Not made with createMaterialRow, because the picker is set up with its own "Sublayers" name
    // and a different last flag. The style type is the same in both.
    section->add(RowConfig::StylePreviewControl(
        VM::SublayersMaterial, RoadSelectionSetHelper::Tr("Material"),
        std::make_shared<StylePickerCallbacks>(StyleType(11), "Sublayers", std::string(),
                                               [] { return std::string(); }, false)));
}

void RoadSelectionSetHelper::buildSuperelevationInputSection()
{
    auto section = m_allSections->addPanel("superelevInput", RoadSelectionSetHelper::Tr("Superelevation Input"), int(StackFeature::Geometry));
    // The translated text of the unit the numbers are shown in. It becomes the suffix of each spin
    // box below, so it has to name the same unit the ToView handler produces.
    const std::string percent = uiplatform::service::UIPlatform::GetTrUnitString(Unit(45), true);
    // Limits and steps are in the shown unit, not the stored one. A maximum rate can thus be
    // picked from 2 to 20 in steps of 1, and a share of the runoff from 0 to 100 in steps of 10.
    const struct {
        const char* key;
        const char* caption;
        double minimum, maximum, step;
        const char* tooltip;
    } rows[] = {
        {VM::SuperMaxRate, "Max Superelevation Rate", 2, 20, 1,
         "For the road alignment, restrict the maximum calculated superelevation rate"},
        {VM::SuperPercentTanRunoff, "Runoff on Tangent", 0, 100, 10,
         "Percentage of transition placed on the tangent (remaining percentage is on the curve)"},
        {VM::SuperPercentSpiRunoff, "Runoff on Spiral", 0, 100, 10,
         "Percentage of transition placed on the spiral (remaining percentage is on the curve)"},
    };
    // The rows are declared dimensionless, so no unit type converts them; the two handlers do it
    // instead. One maps Unit(44) to Unit(45) towards the view and the other maps it back. They
    // must stay exact opposites, otherwise an edit would store a value other than the one shown.
    // The precision of 0 limits entries to whole numbers.
    for (const auto& r : rows)
        section->add(RowConfig::SpinBoxForDouble(r.key, RoadSelectionSetHelper::Tr(r.caption), UT_Dimensionless, 0, r.minimum, r.maximum,
                                                 r.step, percent))
            .addHandler(std::make_shared<UnitChanger>(Unit(44), Unit(45)), PropertyLayoutDescriptor::ToView, false)
            .addHandler(std::make_shared<UnitChanger>(Unit(45), Unit(44)), PropertyLayoutDescriptor::FromView, false)
            .setToolTip(RoadSelectionSetHelper::Tr(r.tooltip));
}

// Shows what was found at the curve, as opposed to the limits the user sets in the section before.
// No row can be edited, and the section starts folded.
void RoadSelectionSetHelper::buildDetectedSuperelevationSection()
{
    auto section =
        m_allSections->addPanel("superelevInput2", RoadSelectionSetHelper::Tr("Superelevation Input (Detected)"), std::string("superelevInput"));
    rssbCollapse(section);
    section->add(RowConfig::TextfieldForUnitType(UT_Speed, VM::SuperDesignSpeed, RoadSelectionSetHelper::Tr("Design Speed"), true))
        .addUnitConverters(UT_Speed, Unit(49), Unit(49))
        .setToolTip(RoadSelectionSetHelper::Tr("Maximum design speed on the curve"))
        .setEditable(false, true);
    rssbLength(*section, VM::SuperLaneWidth, "Lane Width")
        .setToolTip(RoadSelectionSetHelper::Tr("Average lane width (including interior shoulder width if there is one) detected at "
                           "curve, used in computing transition lengths"))
        .setEditable(false, true);
    section->add(RowConfig::TextfieldForIntegers(VM::SuperLaneCount, RoadSelectionSetHelper::Tr("Number of Lanes"), true, UT_Dimensionless))
        .setToolTip(RoadSelectionSetHelper::Tr("Maximum lane count per side detected at curve"))
        .setEditable(false, true);
    section->add(RowConfig::Textfield(VM::SuperNominalSlope, RoadSelectionSetHelper::Tr("Default Slope")))
        .setToolTip(RoadSelectionSetHelper::Tr("Normal crown lane slope at curve"))
        .addFormatter(std::make_shared<GradeFormatter>())
        .setEditable(false, true);
    // The codes 1 to 4 are turned into text by rssbCodeText: 3 reads "Breakover removal". A code
    // outside the table, or no number at all, leaves the field empty.
    section->add(RowConfig::Textfield(VM::SuperShlderTreatment, RoadSelectionSetHelper::Tr("Shoulder Slope Treatment")))
        .setToolTip(RoadSelectionSetHelper::Tr("Both low and high sides are matched to lane slopes"))
        .addFormatter(rssbCodeText({{1, "Fixed slopes"}, {2, "Match lane slopes"}, {3, "Breakover removal"},
                                    {4, "Maximum breakover"}}))
        .setEditable(false, true);
    // The code has two halves. The upper one is 1 for undivided and 2 for divided, the lower one
    // is 1 for planar and 2 for crowned, so 0x20002 reads "Divided crowned". The whole code is
    // compared, not its halves, so a new combination needs its own entry in the table.
    section->add(RowConfig::Textfield(VM::SuperRoadwayType, RoadSelectionSetHelper::Tr("Road Assembly")))
        .setToolTip(RoadSelectionSetHelper::Tr("Road assembly detected at curve midpoint"))
        .addFormatter(rssbCodeText({{0x10001, "Undivided planar"}, {0x10002, "Undivided crowned"},
                                    {0x20001, "Divided planar roadway"}, {0x20002, "Divided crowned"}}))
        .setEditable(false, true);
}

// The counterpart of the input section: one rate and two runoff lengths, all computed and
// therefore read-only. To change them the user changes the inputs.
void RoadSelectionSetHelper::buildSuperelevationOutputSection()
{
    auto section = m_allSections->addPanel("superelevOutput", RoadSelectionSetHelper::Tr("Superelevation Output"), std::string("superelevInput"));
    section->add(RowConfig::Textfield(VM::SuperCalcRate, RoadSelectionSetHelper::Tr("Calculated Rate")))
        .setToolTip(RoadSelectionSetHelper::Tr("Superelevation rate based on AASHTO formulae"))
        .addFormatter(std::make_shared<GradeFormatter>())
        .setEditable(false, true);
    rssbLength(*section, VM::SuperRunoffIn, "Runoff Length In")
        .setToolTip(RoadSelectionSetHelper::Tr("Runoff length based on AASHTO formulae"))
        .setEditable(false, true);
    rssbLength(*section, VM::SuperRunoffOut, "Runoff Length Out")
        .setToolTip(RoadSelectionSetHelper::Tr("Runoff length based on AASHTO formulae"))
        .setEditable(false, true);
}

// Used by the line, curve and spiral sections with the same keys. The rows therefore describe
// whatever element the view model currently reports, and do not remember which section they belong
// to.
void RoadSelectionSetHelper::addElementStationRows(PanelLayoutTemplate& section)
{
    rssbStation(section, VM::ElementStartStation, "Start Station").setToolTip(RoadSelectionSetHelper::Tr("Start station"));
    rssbStation(section, VM::ElementEndStation, "End Station").setToolTip(RoadSelectionSetHelper::Tr("End station"));
}

void RoadSelectionSetHelper::buildLineGeometrySection()
{
    // The element sections form a chain by tag: line, curve, advanced curve, spiral, spiral in,
    // spiral out, each naming the one before it. The tags are plain text repeated in the next
    // builder, and the grading section also names this one, so a renamed tag has to be changed in
    // all those places.
    auto section =
        m_allSections->addPanel("lineGeometryPanelTag", RoadSelectionSetHelper::Tr("Line Geometry"), std::string("superelevOutput"));
    rssbLength(*section, VM::ElementLength, "Line Length")
        .setEditable(false, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Horizontal length of the selected line"));
    addElementStationRows(*section);
}

void RoadSelectionSetHelper::buildCurveGeometrySection()
{
    auto section = m_allSections->addPanel("curveGeometry", RoadSelectionSetHelper::Tr("Curve Geometry"), std::string("lineGeometryPanelTag"));
    // The one editable row of this section. Its validator checks a new radius through the view
    // model helper; length and stations follow from the geometry and are only shown. The spiral
    // section shows the same ElementRadius key read-only, so editability belongs to the row and
    // not to the property.
    section->add(RowConfig::TextfieldForUnitType(UT_Length, VM::ElementRadius, RoadSelectionSetHelper::Tr("Curve Radius"), true))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .addValidator(RoadStackValidators::createCurveRadiusValidator(*m_roadViewModelHelper), true, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Radius of the selected curve"))
        .setEditable(true, true);
    rssbLength(*section, VM::ElementLength, "Curve Length (L)")
        .setEditable(false, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Horizontal length of the selected curve"));
    addElementStationRows(*section);
}

// Further measures of the same arc, all derived and read-only. The section starts folded, so the
// common curve values stay in front.
void RoadSelectionSetHelper::buildAdvancedCurveGeometrySection()
{
    auto section = m_allSections->addPanel("advancedCurveGeometry", RoadSelectionSetHelper::Tr("Advanced Curve Geometry"),
                                           std::string("curveGeometry"));
    rssbCollapse(section);
    // A plain text field that still needs the angle converters: they bring the value into the unit
    // the AngleFormatter then writes as text. The deflection angle below is set up the same way.
    section->add(RowConfig::Textfield(VM::ArcDegreeOfCurve, RoadSelectionSetHelper::Tr("Degree of Curve (D)")))
        .addUnitConverters(UT_Angle, Unit(49), Unit(49))
        .setToolTip(RoadSelectionSetHelper::Tr("Based on arc definition (30m or 100ft)"))
        .addFormatter(std::make_shared<AngleFormatter>())
        .setEditable(false, true);
    rssbLength(*section, VM::ArcTangentLength, "Length of Tangent (T)")
        .setToolTip(RoadSelectionSetHelper::Tr("Tangent length of the selected arc"))
        .setEditable(false, true);
    section->add(RowConfig::Textfield(VM::ArcDeflectionAngle, RoadSelectionSetHelper::Tr("Deflection Angle (I)")))
        .addUnitConverters(UT_Angle, Unit(49), Unit(49))
        .setToolTip(RoadSelectionSetHelper::Tr("Deflection angle for the selected arc"))
        .addFormatter(std::make_shared<AngleFormatter>())
        .setEditable(false, true);
    rssbLength(*section, VM::ArcExternalDistance, "External Distance (E)")
        .setToolTip(RoadSelectionSetHelper::Tr("External distance of the selected arc"))
        .setEditable(false, true);
    rssbLength(*section, VM::ArcLongChord, "Long Chord (LC)")
        .setToolTip(RoadSelectionSetHelper::Tr("Long Chord of the selected arc"))
        .setEditable(false, true);
}

// Only reports the selected spiral. Changes are made in the spiral in and spiral out sections,
// which have keys of their own for each side.
void RoadSelectionSetHelper::buildSpiralGeometrySection()
{
    auto section =
        m_allSections->addPanel("spiralGeometry", RoadSelectionSetHelper::Tr("Spiral Geometry"), std::string("advancedCurveGeometry"));
    rssbLength(*section, VM::ElementLength, "Spiral Length")
        .setEditable(false, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Horizontal length of the selected spiral"));
    rssbLength(*section, VM::ElementRadius, "Spiral Radius")
        .setEditable(false, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Radius of the selected spiral"));
    addElementStationRows(*section);
}

void RoadSelectionSetHelper::buildSpiralInGeometrySection()
{
    auto section =
        m_allSections->addPanel("spiralInGeometry", RoadSelectionSetHelper::Tr("Spiral In Geometry"), std::string("spiralGeometry"));
    // Length and A value can both be edited, each with its own validator, as either one describes
    // the spiral once the radius is known. The stations between them only follow.
    section->add(RowConfig::TextfieldForUnitType(UT_Length, VM::SpiralInLength, RoadSelectionSetHelper::Tr("Spiral In Length"), true))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .addValidator(RoadStackValidators::createSpiralInLengthValidator(*m_roadViewModelHelper), true, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Horizontal length of the spiral in"))
        .setEditable(true, true);
    rssbStation(*section, VM::SpiralInStartStation, "Start Station").setToolTip(RoadSelectionSetHelper::Tr("Start station of the spiral in"));
    rssbStation(*section, VM::SpiralInEndStation, "End Station")
        .setToolTip(RoadSelectionSetHelper::Tr("End station of spiral the spiral in"));
    // The field is declared dimensionless but still passes the length converters, because the A
    // value of a clothoid is the square root of radius times length and so is itself a length. A
    // radius of 400 m with a spiral length of 100 m gives 200 m.
    section->add(RowConfig::TextfieldForDoubles(VM::SpiralInAValue, RoadSelectionSetHelper::Tr("A value"), 3, 6, true, UT_Dimensionless))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .addValidator(RoadStackValidators::createSpiralInAValueValidator(*m_roadViewModelHelper), true, true)
        .setToolTip(RoadSelectionSetHelper::Tr("A value of the spiral in"))
        .setEditable(true, true);
}

// Mirrors the spiral in section with separate keys and validators, so the two ends of a curve can
// have different spirals. A rule added to one side usually needs its twin on the other.
void RoadSelectionSetHelper::buildSpiralOutGeometrySection()
{
    auto section =
        m_allSections->addPanel("spiralOutGeometry", RoadSelectionSetHelper::Tr("Spiral Out Geometry"), std::string("spiralInGeometry"));
    section->add(RowConfig::TextfieldForUnitType(UT_Length, VM::SpiralOutLength, RoadSelectionSetHelper::Tr("Spiral Out Length"), true))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .addValidator(RoadStackValidators::createSpiralOutLengthValidator(*m_roadViewModelHelper), true, true)
        .setToolTip(RoadSelectionSetHelper::Tr("Horizontal length of the spiral out"))
        .setEditable(true, true);
    rssbStation(*section, VM::SpiralOutStartStation, "Start Station")
        .setToolTip(RoadSelectionSetHelper::Tr("Start station of the spiral out"));
    rssbStation(*section, VM::SpiralOutEndStation, "End Station").setToolTip(RoadSelectionSetHelper::Tr("End station of the spiral out"));
    section->add(RowConfig::TextfieldForUnitType(UT_Dimensionless, VM::SpiralOutAValue, RoadSelectionSetHelper::Tr("A value"), true))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .addValidator(RoadStackValidators::createSpiralOutAValueValidator(*m_roadViewModelHelper), true, true)
        .setToolTip(RoadSelectionSetHelper::Tr("A value of the spiral out"))
        .setEditable(true, true);
}

// Only makes the row. The caller adds it to a section and, where a change of material must be seen
// beforehand, also passes it to watchMaterialRow. The grading cut material rows are watched; those
// for benching and retaining wall are not.
std::shared_ptr<RowConfig> RoadSelectionSetHelper::createMaterialRow(const std::string& key)
{
    return RowConfig::StylePreviewControl(
        key, RoadSelectionSetHelper::Tr("Material"),
        std::make_shared<StylePickerCallbacks>(StyleType(11), "Grading", std::string(), [] { return std::string(); },
                                               true));
}

void RoadSelectionSetHelper::watchMaterialRow(const std::shared_ptr<RowConfig>& row)
{
    // A missing row, or a row without a value property, is skipped without an error; it then
    // simply reports no changes.
    const auto value = row ? row->value() : nullptr;
    if (!value)
        return;
    // Bound to the changing signal and not the changed one, so onMaterialChanging runs before the
    // new material is stored and can refuse it through the cancel flag.
    value->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) { onMaterialChanging(p, v, cancel); });
    // The binding is registered under this object, so the property is remembered to be unbound
    // later. The list holds weak pointers: it does not keep properties of discarded rows alive,
    // and an entry may have expired by the time it is used.
    m_watched.push_back(value);
}

PropertyLayoutDescriptor& RoadSelectionSetHelper::addSlopeRow(PanelLayoutTemplate& section, const char* key,
                                                               const char* caption)
{
    // Slopes are shown in Unit(45) if that is the slope unit in the settings, and in Unit(43) for
    // any other setting, while the stored side is Unit(44) either way. The choice is made once,
    // when the row is built. The limits 0.1 and 1000 with a step of 0.5 are the same for both.
    const Unit display = UnitsManager::getUnit(UT_Slope) == Unit(45) ? Unit(45) : Unit(43);
    return section
        .add(RowConfig::SpinBoxForDouble(key, RoadSelectionSetHelper::Tr(caption), UT_Slope, UnitsManager::getPrecision(UT_Slope), 0.1,
                                         1000.0, 0.5, std::string()))
        .addUnitConverters(UT_Slope, display, Unit(44));
}

void RoadSelectionSetHelper::buildMaterialSection()
{
    auto section = m_allSections->addPanel("material", RoadSelectionSetHelper::Tr("Material"), std::string("material"));
    // Uses the same key as the material row of the grading section, so both edit one property.
    // Each row is watched on its own, so a change is reported whichever section it comes from.
    const auto row = createMaterialRow(VM::GradingCutMaterial);
    watchMaterialRow(row);
    section->add(row);
}

// Besides the section itself this fills two row lists, one per grading method. Fixed slope ends
// with material, method, limit, cut slope, fill slope; fixed width with method and limit only.
// Both lists are just appended to, so they have to be empty on entry, or rows of an earlier build
// would stay in them.
void RoadSelectionSetHelper::buildGradingSection()
{
    auto section = m_allSections->addPanel("grading", RoadSelectionSetHelper::Tr("Grading"), std::string("lineGeometryPanelTag"));
    const auto material = createMaterialRow(VM::GradingCutMaterial);
    watchMaterialRow(material);
    section->add(material);
    m_gradingRowsFixedSlope.push_back(section->properties().back());

    const auto method = RowConfig::Dropdown(VM::GradingMethod, RoadSelectionSetHelper::Tr("Grading Method"), false);
    method->getProperty("items")->setValue(
        rssbDropdownItems({{"Fixed Slope", VM::GradingMethodSlope}, {"Fixed Width", VM::GradingMethodWidth}}));
    section->add(method).setToolTip(
        RoadSelectionSetHelper::Tr("Select a grading method. With fixed slope, cut and fill slopes are fixed up to the grading limit "
               "you specify.\nWith fixed width, the grading varies the slope over a fixed distance based on the road "
               "style."));
    // Changing the method changes which rows make sense, so the helper listens after the value has
    // been stored. The property is remembered in m_watched, as for material rows, since the
    // binding captures this object.
    method->value()->bindChanged(this, [this](const Property* p, const Dom& v) { onGradingMethodChanged(p, v); });
    m_watched.push_back(method->value());
    // Taken before the limit row is added, while back() still is the method row. It is stored
    // further down, once both shared rows exist.
    const auto methodRow = section->properties().back();

    // The limit is defined as 0 to 100 metres and converted to the display unit for the spin box:
    // in metres the maximum is 100, in feet about 328. The step is picked for the unit as well, 5
    // for Unit(7) and 1 for any other.
    const Unit length = uiplatform::service::UIPlatform::GetUnit(UT_Length);
    section
        ->add(RowConfig::SpinBoxForDouble(VM::GradingLimit, RoadSelectionSetHelper::Tr("Grading Limit"), UT_Length,
                                          UnitsManager::getPrecision(UT_Length), UnitConverter::MetersToUnit(length, 0),
                                          UnitConverter::MetersToUnit(length, 100), length == Unit(7) ? 5.0 : 1.0,
                                          std::string()))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .setToolTip(RoadSelectionSetHelper::Tr("Select the maximum grading limit for cut and fill slopes"));
    m_gradingRowsFixedWidth.push_back(methodRow);
    m_gradingRowsFixedWidth.push_back(section->properties().back());
    // The shared rows go into the fixed slope list at this point, after the material row and
    // before the two slopes. The order of the lists is the order intended for the rows, so moving
    // this line would move the rows.
    m_gradingRowsFixedSlope.insert(m_gradingRowsFixedSlope.end(), m_gradingRowsFixedWidth.begin(),
                                   m_gradingRowsFixedWidth.end());
    addSlopeRow(*section, VM::GradingCutSlope, "Cut Slope").setToolTip(RoadSelectionSetHelper::Tr("Select the cut slope"));
    m_gradingRowsFixedSlope.push_back(section->properties().back());
    addSlopeRow(*section, VM::GradingFillSlope, "Fill Slope").setToolTip(RoadSelectionSetHelper::Tr("Select the fill slope"));
    m_gradingRowsFixedSlope.push_back(section->properties().back());
    // Has to come last, when both lists are complete. It starts from the method text kept in the
    // member, so sections that are built anew take up the layout of the method used before.
    relayoutGradingPanel(m_gradingMethodText);
}

// A second section titled "Grading", told apart by its tag. Its slopes use the same keys as the
// main grading section, but there is no method, limit or material, and its rows are not put into
// the two row lists, so they do not depend on the grading method.
void RoadSelectionSetHelper::buildRoadSideGradingSection()
{
    auto section = m_allSections->addPanel("roadSideGrading", RoadSelectionSetHelper::Tr("Grading"), std::string("material"));
    addSlopeRow(*section, VM::GradingCutSlope, "Cut Slope").setToolTip(RoadSelectionSetHelper::Tr("Select the cut slope"));
    addSlopeRow(*section, VM::GradingFillSlope, "Fill Slope").setToolTip(RoadSelectionSetHelper::Tr("Select the fill slope"));
}

void RoadSelectionSetHelper::buildBenchingSection()
{
    auto section = m_allSections->addPanel("gradingBenching", RoadSelectionSetHelper::Tr("Benching"), std::string("roadSideGrading"));
    // The rows follow the number of benches each time they are shown.
    const auto shown = [](const std::string&, IViewModelHelper& helper, const RowConfig* row) {
        if (!row)
            return;
        // Without the property or its value there is nothing to decide by, and the row keeps the
        // visibility it had.
        const auto number = helper.getProperty(VM::GradingBenchingNumber, std::string());
        const auto value = number ? number->value() : nullptr;
        if (!value)
            return;
        const Dom& n = value->getValue();
        const std::string key = row->name();
        bool hidden = false;
        // With no number (null) only the material row is visible. With 0 only the number row
        // stays, so that benches can be added again. With 2 benches all rows are visible. A new
        // row falls under the last case and shows from one bench upwards.
        if (key == VM::GradingBenchingMaterial)
            hidden = !(n.isNull() || (n.isNumber() && n.asDouble() > 0));
        else if (key == VM::GradingBenchingNumber)
            hidden = n.isNull();
        else
            hidden = (n.isNumber() ? int64_t(n.asDouble()) : 0) <= 0;
        // Written in both cases, not just for hiding; otherwise a row once hidden would not return
        // when the number of benches rises from 0.
        row->hidden()->setValue(Dom(hidden));
    };
    // Up to 5 benches. The 0 at the lower end means none, and the callback above then hides the
    // other rows.
    section->add(RowConfig::SpinBoxForInt(VM::GradingBenchingNumber, RoadSelectionSetHelper::Tr("Number of Benches"), 0, 5, 1, std::string()))
        .onShown(shown);
    section->add(createMaterialRow(VM::GradingBenchingMaterial)).onShown(shown);
    const auto direction = RowConfig::Dropdown(VM::GradingBenchingDirection, RoadSelectionSetHelper::Tr("Direction"), false);
    direction->getProperty("items")->setValue(
        rssbDropdownItems({{"Cut", VM::GradingDirectionCut}, {"Fill", VM::GradingDirectionFill}}));
    section->add(direction).onShown(shown);
    // Shares the limits and units of the cut and fill slopes, so a change in addSlopeRow reaches
    // the benches too.
    addSlopeRow(*section, VM::GradingBenchingSlope, "Slope").onShown(shown);
    section->add(RowConfig::TextfieldForDoubles(VM::GradingBenchingWidth, RoadSelectionSetHelper::Tr("Width"), 3, 6, true, UT_Length))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .onShown(shown);
    section->add(RowConfig::TextfieldForDoubles(VM::GradingBenchingHeight, RoadSelectionSetHelper::Tr("Bench Height"), 3, 6, true, UT_Length))
        .addUnitConverters(UT_Length, Unit(49), Unit(49))
        .setToolTip(RoadSelectionSetHelper::Tr("Fixed height before a new bench"))
        .onShown(shown);
}

// The material row is added without watchMaterialRow, so picking a wall material does not pass
// through onMaterialChanging. The direction offers the same two keys as the benching section but
// belongs to a property of its own.
void RoadSelectionSetHelper::buildRetainingWallSection()
{
    auto section = m_allSections->addPanel("retainingWall", RoadSelectionSetHelper::Tr("Retaining Wall"), std::string("roadSideGrading"));
    section->add(createMaterialRow(VM::RetainingWallMaterial));
    const auto direction = RowConfig::Dropdown(VM::WallDirection, RoadSelectionSetHelper::Tr("Direction"), false);
    direction->getProperty("items")->setValue(
        rssbDropdownItems({{"Cut", VM::GradingDirectionCut}, {"Fill", VM::GradingDirectionFill}}));
    section->add(direction);
    // The rows appear in the order of this table. A further length of the wall needs just another
    // line here, as all of them share the same number format and length conversion.
    const std::pair<const char*, const char*> lengths[] = {
        {VM::WallThickness, "Thickness"},
        {VM::WallMaximumHeightAboveGround, "Maximum Height Above Ground"},
        {VM::WallHeightBelowGround, "Height Below Ground"},
        {VM::WallDistance, "Distance From Road"},
        {VM::WallHeight, "Wall Height From Grading"},
    };
    for (const auto& [key, caption] : lengths)
        section->add(RowConfig::TextfieldForDoubles(key, RoadSelectionSetHelper::Tr(caption), 3, 6, true, UT_Length))
            .addUnitConverters(UT_Length, Unit(49), Unit(49));
}

void RoadSelectionSetHelper::buildLifespanSection()
{
    auto section = m_allSections->addPanel(int(StackFeature::Lifespan));
    section->add(RowConfig::DatePicker(VM::creationDate, RoadSelectionSetHelper::Tr("Creation Date"), std::string()));
    section->add(RowConfig::DatePicker(VM::terminationDate, RoadSelectionSetHelper::Tr("Termination Date"), std::string()));
}

void RoadSelectionSetHelper::buildUserDataSection()
{
    auto section = m_allSections->addPanel(int(StackFeature::Advanced));
    section->add(RowConfig::Textfield(VM::tag, RoadSelectionSetHelper::Tr("Tag")));
    section->add(RowConfig::Textfield(VM::userData, RoadSelectionSetHelper::Tr("User Data")));
    RoadSelectionSetHelper* self = this;
    // The tooltip is not typed into the row: the link hands the row to editTooltip, which takes
    // over the editing. Tag, user data and link are ordinary text fields bound by key.
    section->add(RowConfig::Linkfield(VM::tooltip, RoadSelectionSetHelper::Tr("Tooltip"), "...", RoadSelectionSetHelper::Tr("Edit tooltip..."),
                                      [self](const RowConfig& row) { self->editTooltip(row); }));
    section->add(RowConfig::Textfield(VM::link, RoadSelectionSetHelper::Tr("Link")));
}

void RoadSelectionSetHelper::buildDescriptionSection()
{
    auto section = m_allSections->addPanel(int(StackFeature::Description));
    // The second argument, a caption in the other rows, is here the prompt that invites the user
    // to type; the section's own title serves as heading.
    section->add(RowConfig::Textedit(VM::description, RoadSelectionSetHelper::Tr("Click to start typing..."), std::string()));
}

} // namespace kvon
