/*
 * Shows a girder, a girder group or a bridge as a card with a navigation bar and sections of rows,
 * and takes edits made on it. Static row tables drive both the form widgets and the bindings, and
 * the binding name is the key that joins tables, forms, views and sections. To show a part, load()
 * makes a controller that pushes model values through small view structs into the sections. An
 * edit runs the other way: a binding's change reaches edit() or choose(), then apply() writes it
 * through the view-model helper, and the card is reloaded afterwards. Sections must exist, with
 * their own choosers set, before load() and bindEdits() run.
 */
#include "BridgeGirderObjectCard.h"

#include "AnalysisCardNavigationBar.h"

#include <Studio/CanvasUI/ObjectCardHost.h>

#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardAttributesController.h>
#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardConcreteMaterialsController.h>
#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardController.h>
#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardSummaryController.h>
#include <BridgeStructure/object_cards/BridgeGirderNavigationDesignator.h>
#include <BridgeStructure/object_cards/BridgeGirderObjectCardAttributesController.h>
#include <BridgeStructure/object_cards/BridgeGirderObjectCardController.h>
#include <BridgeStructure/object_cards/BridgeGirderObjectCardSummaryController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardClearanceController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardPiersController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardSummaryController.h>
#include <BridgeStructure/stack/BridgeStackViewModelHelper.h>
#include <BridgeStructure/view_models/BridgeAttributesViewModel.h>
#include <BridgeStructure/view_models/BridgeAttributesViewModelBase.h>
#include <BridgeStructure/view_models/ComponentAttributesViewModel.h>
#include <BridgeStructure/view_models/GirderAttributesViewModel.h>
#include <BridgeStructure/view_models/GirderGroupAttributesViewModel.h>
#include <BridgeStructure/view_models/GirderNames.h>

#include <Framework/KvonApplication.h>
#include <Framework/Utils/AssetEnumUtil.h>
#include <Framework/KvonView.h>

#include <Oriv_Flarex/FlarexBinding.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstring>

#include <map>

namespace kvon {

namespace {

// The forms are registered under this name and the sections return it from swfPath(), so both must
// read the same constant.
constexpr const char* ObjectCardMovie = "BridgeObjectCards.swf";
// Forms the tail of the key under which a card's place is stored: for the bridge card the key is
// "AnalysisCard/BridgeObjectCard_2". With another number, places stored so far would no longer be
// found.
constexpr int ObjectCardType = 2;

using Rows = std::vector<BridgeObjectCardSection::Row>;

// The rows of the girder's summary. The name row has a property and is edited through the view
// model; position, type, count and length are filled by the controller's views and are read-only.
const Rows& girderSummaryRows()
{
    // A row's fields are, in order, binding, label, property, metres, chooser, unit and choices,
    // and trailing ones may be left off. The shape row is a chooser without a property, so
    // bindEdits() hands its choice to the card's own handler and not to the view model.
    static const Rows rows{{"girder_card_name", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Name"),
                            BridgeViewModels::StructureAttributesViewModelBase::Name},
                           {"girder_card_position", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Position")},
                           {"girder_card_shape", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Shape"),
                            nullptr, false, true},
                           {"girder_card_type", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Girder type")},
                           {"girder_card_girders", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Girders in group")},
                           {"girder_card_length", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Length")}};
    return rows;
}

// Type, spacing and length have no property and so are shown as plain labels. The spacing is
// written by load() itself, the other two by the controller's summary view.
const Rows& groupSummaryRows()
{
    static const Rows rows{{"group_card_name", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Name"),
                            BridgeViewModels::StructureAttributesViewModelBase::Name},
                           {"group_card_type", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Girder type")},
                           {"group_card_external_shape", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "External shape"),
                            BridgeViewModels::GirderGroupAttributesViewModel::ExternalPartCatalogIdName},
                           {"group_card_internal_shape", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Internal shape"),
                            BridgeViewModels::GirderGroupAttributesViewModel::InternalPartCatalogIdName},
                           {"group_card_girders", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Girders"),
                            BridgeViewModels::GirderGroupAttributesViewModel::NumberGirdersName},
                           {"group_card_spacing", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Girder spacing")},
                           {"group_card_length", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Length")}};
    return rows;
}

// The name can be edited here and nothing else. Length, width, spans and piers are written by
// load() straight from the bridge, the type by the view's setBridgeType().
const Rows& bridgeSummaryRows()
{
    static const Rows rows{{"bridge_card_name", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Name"),
                            BridgeViewModels::StructureAttributesViewModelBase::Name},
                           {"bridge_card_length", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Length")},
                           {"bridge_card_width", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Width")},
                           {"bridge_card_spans", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Spans")},
                           {"bridge_card_piers", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Piers")},
                           {"bridge_card_type", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Girder type")}};
    return rows;
}

using Choices = std::vector<std::pair<QString, Dom>>;

// Stores each text's position as its value, counted from 0, so the third text is stored as 2. The
// callers' texts must therefore stand in the order of the numbers the model uses.
Choices objectCardEnumChoices(const std::vector<QString>& texts)
{
    Choices choices;
    for (size_t i = 0; i < texts.size(); ++i)
        choices.emplace_back(texts[i], Dom(int64_t(i)));
    return choices;
}

// Unlike the lists built from texts, these entries carry their enum numbers themselves, so their
// order in the chooser is free. objectCardChosen() searches by value and returns the position.
Choices bridgeTypeChoices()
{
    namespace bm = ModelCore::BridgeModel;
    return {{AssetEnumUtil::GirderModelType2String(bm::GirderParametric), Dom(int64_t(bm::GirderParametric))},
            {AssetEnumUtil::GirderModelType2String(bm::GirderSteelPlate), Dom(int64_t(bm::GirderSteelPlate))}};
}

Choices designStandardChoices()
{
    namespace bm = ModelCore::BridgeModel;
    std::vector<QString> texts;
    // Both ends are included. The range is walked by number, so the enumerators between the two
    // ends must be consecutive, and a standard numbered outside them would not be offered.
    for (int standard = bm::AASHTO_LRFD; standard <= bm::Eurocode_UK; ++standard)
        texts.push_back(AssetEnumUtil::BridgeDesignStandardType2String(static_cast<bm::BridgeDesignStandardType>(standard)));
    return objectCardEnumChoices(texts);
}

Choices continuityChoices()
{
    namespace bm = ModelCore::BridgeModel;
    std::vector<QString> texts;
    // Walks the range by number with both ends included, as for the design standards; the first
    // type gets the stored value 0, the next 1.
    for (int type = bm::DeckOnly; type <= bm::DeckAndGirders; ++type)
        texts.push_back(AssetEnumUtil::GirderContinuityType2String(static_cast<bm::GirderContinuityType>(type)));
    return objectCardEnumChoices(texts);
}

// The stored values are booleans and not positions, so objectCardChosen() finds them by plain
// equality. The row tables hold a pointer to this function, not its result, so the texts are
// translated when the list is asked for and not once when the static table is built.
Choices showChoices()
{
    return {{QCoreApplication::translate("kvon::BridgeObjectCardSection", "No"), Dom(false)},
            {QCoreApplication::translate("kvon::BridgeObjectCardSection", "Yes"), Dom(true)}};
}

// Straight must stay first and curved second: the group card's setGirdersInPlan() picks entry 0 or
// 1 directly from its flag, without searching by value.
Choices planChoices()
{
    return objectCardEnumChoices(
        {AssetEnumUtil::GirderPlanType2String(GirderPlan_Straight), AssetEnumUtil::GirderPlanType2String(GirderPlan_Curved)});
}

// Marks the text for translation and yields the literal unchanged. The lookup happens when the
// form is built, under this same context, so the two context names have to match.
#define OBJECT_CARD_TR(text) QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", text)
using BVM = BridgeViewModels::BridgeAttributesViewModel;
using GVM = BridgeViewModels::GirderGroupAttributesViewModel;

// The first two rows have both a property and a list of choices, so they become choosers whose
// choice goes to the view model. The deck style has a property alone and becomes a text field.
const Rows& bridgeAttributeRows()
{
    static const Rows rows{
        {"bridge_card_bridge_type", OBJECT_CARD_TR("Bridge type"), BVM::BridgeTypeName, false, true, nullptr,
         &bridgeTypeChoices},
        {"bridge_card_design_standard", OBJECT_CARD_TR("Design standard"), BVM::BridgeDesignStandardName, false, true,
         nullptr, &designStandardChoices},
        {"bridge_card_deck_style", OBJECT_CARD_TR("Road-deck style"), BVM::BridgeDeckStyleName}};
    return rows;
}

// The diaphragm width is the one property that apply() treats specially: it passes a typed number
// through the piers controller's own rule before comparing or checking it.
const Rows& bridgePierRows()
{
    static const Rows rows{
        {"bridge_card_pier_count", OBJECT_CARD_TR("Number of piers"), BVM::PiersNumberName},
        {"bridge_card_continuity", OBJECT_CARD_TR("Girder continuity"), BVM::PiersGirderContinuityName, false, true,
         nullptr, &continuityChoices},
        {"bridge_card_diaphragm_width", OBJECT_CARD_TR("Girder diaphragm width"), BVM::PiersDiaphragmWidthName, true}};
    return rows;
}

// The rows with a property take their values from the bridge's view model. The clearance setting
// has none; it is shown read-only and filled by the controller's clearance view. A skew of 5 reads
// "5.00 °".
const Rows& bridgeClearanceRows()
{
    static const Rows rows{
        {"bridge_card_show_clearance", OBJECT_CARD_TR("Show clearance"), BVM::ClearanceShowName, false, true, nullptr,
         &showChoices},
        {"bridge_card_clearance_start", OBJECT_CARD_TR("Start offset"), BVM::ClearanceStartOffsetName, true},
        {"bridge_card_clearance_end", OBJECT_CARD_TR("End offset"), BVM::ClearanceEndOffsetName, true},
        {"bridge_card_clearance_height", OBJECT_CARD_TR("Height"), BVM::ClearanceHeightName, true},
        {"bridge_card_clearance_base", OBJECT_CARD_TR("Base elevation"), BVM::ClearanceBaseElevationName, true},
        {"bridge_card_clearance_skew", OBJECT_CARD_TR("Skew"), BVM::ClearanceSkewName, false, false, "°"},
        {"bridge_card_clearance_setting", OBJECT_CARD_TR("Clearance setting")}};
    return rows;
}

// No controller view fills these rows: deckView() returns null for the bridge card, so
// showViewModelRows() supplies their values. The unit "kN/m²" is not plain ASCII, which is why
// units are read as UTF-8 wherever they are shown or parsed.
const Rows& bridgeDeckRows()
{
    static const Rows rows{
        {"bridge_card_deck_thickness", OBJECT_CARD_TR("Deck thickness"), BVM::DeckThicknessName, true},
        {"bridge_card_deck_concrete", OBJECT_CARD_TR("Concrete strength"), BVM::DeckConcreteStrengthName, false, false,
         "MPa"},
        {"bridge_card_deck_wearing", OBJECT_CARD_TR("Wearing surface thickness"), BVM::DeckWearingSurfaceThicknessName,
         true},
        {"bridge_card_deck_deadload", OBJECT_CARD_TR("Superimposed dead load"), BVM::DeckSuperimposedDeadloadName, false,
         false, "kN/m²"},
        {"bridge_card_deck_right_barrier", OBJECT_CARD_TR("Right barrier width"), BVM::DeckRightBarrierWidthName, true},
        {"bridge_card_deck_left_barrier", OBJECT_CARD_TR("Left barrier width"), BVM::DeckLeftBarrierWidthName, true}};
    return rows;
}

// The two stations have no property, so they are shown in metres but cannot be typed over. The
// gaps and spacings are edited in metres.
const Rows& groupAttributeRows()
{
    static const Rows rows{
        {"group_card_start_station", OBJECT_CARD_TR("Start station")},
        {"group_card_end_station", OBJECT_CARD_TR("End station")},
        {"group_card_start_gap", OBJECT_CARD_TR("Start gap"), GVM::StartGapName, true},
        {"group_card_end_gap", OBJECT_CARD_TR("End gap"), GVM::EndGapName, true},
        {"group_card_start_spacing", OBJECT_CARD_TR("Start lateral spacing"), GVM::StartLateralSpacingName, true},
        {"group_card_end_spacing", OBJECT_CARD_TR("End lateral spacing"), GVM::EndLateralSpacingName, true},
        {"group_card_girders_in_plan", OBJECT_CARD_TR("Girders in plan"), GVM::GirdersInPlanName, false, true, nullptr,
         &planChoices}};
    return rows;
}

// Which of these rows apply depends on the design standard. load() first marks them all as absent,
// and the materials view then enables those it is given a value for. The prestress rows have
// neither metres nor a unit and show a bare number.
const Rows& groupMaterialRows()
{
    static const Rows rows{
        {"group_card_concrete", OBJECT_CARD_TR("Concrete strength"), GVM::ConcreteStrengthName, false, false, "MPa"},
        {"group_card_concrete_transfer", OBJECT_CARD_TR("Concrete strength at transfer"),
         GVM::ConcreteStrengthAtTransferName, false, false, "MPa"},
        {"group_card_tendon", OBJECT_CARD_TR("Tendon strength"), GVM::TendonStrengthName, false, false, "MPa"},
        {"group_card_tendon_proof", OBJECT_CARD_TR("Tendon proof strength"), GVM::TendonProofStrengthName, false, false,
         "MPa"},
        {"group_card_prestress", OBJECT_CARD_TR("Initial prestress"), GVM::InitialPrestressName},
        {"group_card_prestress_k7", OBJECT_CARD_TR("Initial prestress K7"), GVM::InitialPrestressK7Name},
        {"group_card_prestress_k8", OBJECT_CARD_TR("Initial prestress K8"), GVM::InitialPrestressK8Name}};
    return rows;
}
#undef OBJECT_CARD_TR

// Both offsets are lengths in metres and are edited through the girder's view model, while the
// controller's attributes view fills them on load.
const Rows& girderAttributeRows()
{
    static const Rows rows{
        {"girder_card_start_offset", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "Start lateral offset"),
         BridgeViewModels::GirderAttributesViewModel::StartOffsetName, true},
        {"girder_card_end_offset", QT_TRANSLATE_NOOP("kvon::BridgeObjectCardSection", "End lateral offset"),
         BridgeViewModels::GirderAttributesViewModel::EndOffsetName, true}};
    return rows;
}

// The sections' forms: a label and a value per row, a field where it is edited.
void objectCardRegisterForm(const char* instance, const Rows& rows)
{
    // The builder outlives this call and may run for several cards, so it keeps its own copy of
    // the rows. The strings in them are literals, so copying the pointers is enough.
    ObjectCardHost::RegisterForm(ObjectCardMovie, instance, [rows](QWidget* parent) -> QWidget* {
        auto* form = new QWidget(parent);
        auto* layout = new QFormLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const auto& row : rows) {
            QWidget* value = nullptr;
            // The chooser test has to come first: a row such as the bridge type has a property as
            // well, and would otherwise get a text field.
            if (row.chooser) {
                value = new QComboBox(form);
            } else if (row.property) {
                value = new QLineEdit(form);
            } else {
                // A read-only value can still be selected with the mouse, so that it can be
                // copied.
                auto* label = new QLabel(form);
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                value = label;
            }
            // The widget takes the binding's name, the same one the section's constructor gives to
            // its binding, so widget and value can be matched by name.
            value->setObjectName(QString::fromLatin1(row.binding));
            layout->addRow(QCoreApplication::translate("kvon::BridgeObjectCardSection", row.label), value);
        }
        return form;
    });
}

// Called from the constructor of every top card, so it must bear being called many times.
void objectCardRegisterForms()
{
    // A function-local static runs its initialiser once, so later cards register nothing again.
    // The instance names have to equal those the cards pass to their sections, and the rows must
    // come from the same table, or a form's widgets and its section's bindings would differ.
    static const bool registered = [] {
        objectCardRegisterForm("girder_card_summary", girderSummaryRows());
        objectCardRegisterForm("girder_card_attributes", girderAttributeRows());
        objectCardRegisterForm("group_card_summary", groupSummaryRows());
        objectCardRegisterForm("bridge_card_summary", bridgeSummaryRows());
        objectCardRegisterForm("bridge_card_attributes", bridgeAttributeRows());
        objectCardRegisterForm("bridge_card_piers_part", bridgePierRows());
        objectCardRegisterForm("bridge_card_clearance_part", bridgeClearanceRows());
        objectCardRegisterForm("bridge_card_deck_part", bridgeDeckRows());
        objectCardRegisterForm("group_card_attributes", groupAttributeRows());
        objectCardRegisterForm("group_card_materials", groupMaterialRows());
        return true;
    }();
    (void)registered;
}

// Two fixed decimals: 12.5 becomes "12.50 m". The pattern itself goes through translation, so
// another language can place the unit differently.
QString objectCardMetres(double value)
{
    return QCoreApplication::translate("kvon::BridgeObjectCardSection", "%1 m").arg(value, 0, 'f', 2);
}

// A stored value as its row shows it: metres or its unit with two
// decimals, counts as they are.
QString objectCardShown(const BridgeObjectCardSection::Row& row, const Dom& value)
{
    // Texts leave here unchanged; the formats below are for numbers.
    if (!value.isNumber())
        return QString::fromStdString(value.asString());
    // Metres are looked at before the unit, so a row that had both would read in metres.
    if (row.metres)
        return objectCardMetres(value.asDouble(0.0));
    // A strength of 45 with the unit "MPa" becomes "45.00 MPa". Units are UTF-8 literals because
    // of signs such as "°" and "²".
    if (row.unit)
        return QStringLiteral("%1 %2").arg(value.asDouble(0.0), 0, 'f', 2).arg(QString::fromUtf8(row.unit));
    // Integers without a unit, such as a girder count of 5, are shown as "5" with no decimals.
    if (value.isInt())
        return QString::number(value.asInt(0));
    // Other bare numbers follow the user's locale, which is also the one edit() parses with.
    return QLocale().toString(value.asDouble(0.0));
}

// Finds the position of a stored value in the row's choices, or -1 when the row has no choices or
// none matches; -1 leaves the chooser without an entry.
int objectCardChosen(const BridgeObjectCardSection::Row& row, const Dom& value)
{
    const Choices choices = row.choices ? row.choices() : Choices();
    // After plain equality, numbers are compared as integers, so a stored 1.0 still finds the
    // entry 1. The fallbacks -1 and -2 differ on purpose: two numbers that both fail to convert do
    // not count as a match.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].second == value || (value.isNumber() && choices[i].second.isNumber()
                                           && choices[i].second.asInt(-1) == value.asInt(-2)))
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Makes one binding for each row, a list binding for choosers and a simple one for the rest. The
// handlers for edits and choices are set later by the cards, so the lambdas look them up when a
// change arrives and do nothing while they are unset.
BridgeObjectCardSection::BridgeObjectCardSection(AnalysisCardManager* manager, AnalysisCard* parent,
                                                 const char* instance, QString title, std::vector<Row> rows)
    : AnalysisCard(manager, parent)
    , m_instance(QString::fromLatin1(instance))
    , m_title(std::move(title))
    , m_rows(rows)
{
    for (const auto& row : rows) {
        if (row.chooser) {
            // Starts with an empty list; setChoices() supplies the entries once the part's value
            // is known.
            m_choices.push_back(std::make_shared<FlarexValueBindingWithEnums>(row.binding, Dom::Array()));
            addBinding(m_choices.back());
            // The row is captured by value, since the rows parameter is gone when a change
            // arrives. The binding also reports changes of its other flags, such as Editable or
            // Tooltip, so the lambda lets through the Value flag with a number and drops the rest.
            connect(m_choices.back().get(), &FlarexBinding::valueChanged, this,
                    [this, row](const std::string& flag, const Dom& value) {
                        if (flag == FlarexBindingFlags::Value && m_choose && value.isNumber())
                            m_choose(row, static_cast<int>(value.asInt(-1)));
                    });
            continue;
        }
        // A blank stands in the row until load() or the view model gives it a value.
        m_values.push_back(std::make_shared<FlarexSimpleValueBinding>(row.binding, Dom(" ")));
        // A row can be edited exactly when it names a view-model property. setEditable() may
        // change this later, for instance when the part lacks the value.
        m_values.back()->setValueAt(FlarexBindingFlags::Editable, Dom(row.property != nullptr), this, false);
        addBinding(m_values.back());
        // Rows without a property get no handler at all, so nothing typed there could reach the
        // model.
        if (row.property)
            connect(m_values.back().get(), &FlarexBinding::valueChanged, this,
                    [this, row](const std::string& flag, const Dom& value) {
                        if (flag == FlarexBindingFlags::Value && m_edit)
                            m_edit(row, QString::fromStdString(value.asString()));
                    });
    }
}

BridgeObjectCardSection::~BridgeObjectCardSection() = default;

const char* BridgeObjectCardSection::movie()
{
    return ObjectCardMovie;
}

QString BridgeObjectCardSection::swfPath() const
{
    return QString::fromLatin1(ObjectCardMovie);
}

QString BridgeObjectCardSection::sectionTitle() const
{
    return m_title;
}

QString BridgeObjectCardSection::flashInstanceOrClassName() const
{
    return m_instance;
}

// Searches the plain rows alone: a chooser's binding is not touched and an unknown name does
// nothing. Choosers are filled through setChoices().
void BridgeObjectCardSection::setValue(const char* binding, const QString& text)
{
    for (const auto& value : m_values)
        if (value->name() == binding)
            value->setValueAt(FlarexBindingFlags::Value, Dom(text.toUtf8().toStdString()), this, false);
}

// Replaces a chooser's whole state in one call: entries, chosen position, whether it can be used,
// and tooltip. A chosen position of -1 shows no entry.
void BridgeObjectCardSection::setChoices(const char* binding, const QStringList& entries, int chosen, bool editable,
                                         const QString& tooltip)
{
    Dom list = Dom::Array();
    for (const QString& entry : entries)
        list.append(Dom(entry.toUtf8().toStdString()));
    for (const auto& choice : m_choices)
        if (choice->name() == binding) {
            // The list goes in before the position, because the position is meant for the new
            // entries and not for those shown until now.
            choice->setEnums(list, this);
            choice->setValueAt(FlarexBindingFlags::Value, Dom(chosen), this, false);
            choice->setValueAt(FlarexBindingFlags::Editable, Dom(editable), this, false);
            choice->setValueAt(FlarexBindingFlags::Tooltip, Dom(tooltip.toUtf8().toStdString()), this, false);
        }
}

// Handles plain rows and choosers alike. The tooltip is replaced as well, so a message left there
// by refuse() disappears when a row is made editable again with an empty one.
void BridgeObjectCardSection::setEditable(const char* binding, bool editable, const QString& tooltip)
{
    for (const auto& value : m_values)
        if (value->name() == binding) {
            value->setValueAt(FlarexBindingFlags::Editable, Dom(editable), this, false);
            value->setValueAt(FlarexBindingFlags::Tooltip, Dom(tooltip.toUtf8().toStdString()), this, false);
        }
    for (const auto& choice : m_choices)
        if (choice->name() == binding) {
            choice->setValueAt(FlarexBindingFlags::Editable, Dom(editable), this, false);
            choice->setValueAt(FlarexBindingFlags::Tooltip, Dom(tooltip.toUtf8().toStdString()), this, false);
        }
}

// Puts a row back after an edit and explains why. Text rows use the stored text and choosers the
// chosen position; the other argument is ignored. It also serves without a refusal: with an empty
// message it clears an earlier tooltip and resets the row, as apply() does after a success.
void BridgeObjectCardSection::refuse(const char* binding, const QString& message, const QString& stored, int chosen)
{
    for (const auto& choice : m_choices)
        if (choice->name() == binding) {
            choice->setValueAt(FlarexBindingFlags::Tooltip, Dom(message.toUtf8().toStdString()), this, false);
            // Through no entry, so that a chooser still showing the refused one hears it.
            choice->setValueAt(FlarexBindingFlags::Value, Dom(-1), this, false);
            choice->setValueAt(FlarexBindingFlags::Value, Dom(chosen), this, false);
        }
    for (const auto& value : m_values)
        if (value->name() == binding) {
            value->setValueAt(FlarexBindingFlags::Tooltip, Dom(message.toUtf8().toStdString()), this, false);
            // Through another text, so that a field still showing the refused one hears it.
            value->setValueAt(FlarexBindingFlags::Value, Dom(std::string()), this, false);
            value->setValueAt(FlarexBindingFlags::Value, Dom(stored.toUtf8().toStdString()), this, false);
        }
    // A popup needs the widget application, so under a plain QCoreApplication the message stays in
    // the row's tooltip alone. An empty message opens nothing.
    if (!message.isEmpty() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QToolTip::showText(QCursor::pos(), message);
}

// The forms are registered before a section is made from them, and the feature is set here because
// the derived constructors' load() reads it back with classFeatureID(). The navigation bar is
// added ahead of the sections, which the derived cards add afterwards.
BridgeObjectCardTop::BridgeObjectCardTop(AnalysisCardManager* manager, const ClassFeatureID& feature)
    : AnalysisCard(manager, nullptr)
{
    objectCardRegisterForms();
    setClassFeatureID(feature);
    m_navBar = std::make_shared<AnalysisCardNavigationBar>(manager, this);
    addChild(m_navBar);
}

BridgeObjectCardTop::~BridgeObjectCardTop()
{
    // The connected handler captures this card, so the connection is cut before the card goes; a
    // later model change would otherwise call into a destroyed object.
    m_modelChanged.disconnect();
}

int BridgeObjectCardTop::cardType() const
{
    return ObjectCardType;
}

// Uses the stored place where there is one, and otherwise picks a first place near the view's
// right edge.
void BridgeObjectCardTop::restoreGeometry()
{
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    // Without a view there is no width to work out a first place from, so that case also falls to
    // the base class.
    if ((settings && settings->contains(settingsKey() + QLatin1Char('_') + QString::number(cardType()))) || !view) {
        AnalysisCard::restoreGeometry();
        return;
    }
    // The host takes the card's uid and an "x,y" text. In a view 1280 wide the card opens at
    // "900,200"; in one 300 wide the x would be negative and is held at 0.
    Dom arguments = Dom::Array();
    arguments.append(QString::fromStdWString(topMostUid()).toUtf8().toStdString());
    arguments.append(QStringLiteral("%1,%2").arg(std::max(0, view->width() - 380)).arg(200).toUtf8().toStdString());
    callHud("SetObjectCardGeometry", arguments);
}

// Stands this card below the one named by the uid, or to its left when the room below is too
// small. It is called again by eventFilter() when either card changes, so it has to be repeatable
// and to leave a card alone that the user has moved.
void BridgeObjectCardTop::placeBelow(const std::wstring& anchorUid)
{
    // Beside the girder-line card it always opens below that one, wherever
    // it was last; alone it keeps its stored place (restoreGeometry).
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view)
        return;
    QWidget* top = view->window();
    auto* anchor = top->findChild<QWidget*>(QString::fromStdWString(anchorUid));
    auto* own = top->findChild<QWidget*>(QString::fromStdWString(topMostUid()));
    QWidget* frame = own ? own->parentWidget() : nullptr;
    // Either card may not be built as a widget yet. They must also share the same parent, as the
    // positions below are in that parent's coordinates and could not be compared otherwise.
    if (!anchor || !own || !frame || anchor->parentWidget() != frame)
        return;
    // Moved by the user since: it stays where it was put. (Where it stands
    // may be aside of the property stack; its place is the host's.)
    const auto place = [own] {
        const QVariant kept = own->property("objectCardPlace");
        return kept.isValid() ? kept.toPoint() : own->pos();
    };
    // (-1, -1) means not placed yet. If the card was put at (40, 308) and now stands at (90, 308),
    // someone has dragged it, and it is left there from then on.
    if (m_placedAt != QPoint(-1, -1) && place() != m_placedAt)
        return;
    // The widget found under the uid can be another one than last time, so the watch is set
    // whenever it differs. The uid is kept because eventFilter() has to call back with it.
    if (m_anchor != anchor) {
        m_anchorUid = anchorUid;
        m_anchor = anchor;
        anchor->installEventFilter(this);
    }
    // This card's own widget is watched too, since its height decides whether it fits below.
    if (m_own != own) {
        m_own = own;
        own->installEventFilter(this);
    }
    // With the other card at x 20, y 100 and 200 high, bottom() is 299, because Qt counts the last
    // pixel inside; adding 1 and the gap gives y 308.
    constexpr int gap = 8;
    QPoint at(anchor->x(), anchor->geometry().bottom() + 1 + gap);
    // At 300 high in a frame of 500, that card would end at 608, so it goes left of the other one
    // instead, with y 500 - 300 - 8 = 192. An x left of the frame is held at 0, and so is a
    // negative y further down.
    if (at.y() + own->height() > frame->height())
        at = QPoint(std::max(0, anchor->x() - gap - own->width()), frame->height() - own->height() - gap);
    Dom arguments = Dom::Array();
    arguments.append(QString::fromStdWString(topMostUid()).toUtf8().toStdString());
    arguments.append(QStringLiteral("%1,%2").arg(at.x()).arg(std::max(0, at.y())).toUtf8().toStdString());
    callHud("SetObjectCardGeometry", arguments);
    // Remembers the place as the card now reports it, not the one asked for, so the next call
    // compares two values read in the same way and does not take a shift by the host for a move by
    // the user.
    m_placedAt = place();
}

// Watches the two cards without swallowing their events. This card's own moves are left out, since
// they come from placeBelow() itself or from the user. The placing waits for the next turn of the
// event loop, when the resize is over, and the timer is dropped if the card is destroyed first.
bool BridgeObjectCardTop::eventFilter(QObject* watched, QEvent* event)
{
    // The girder-line card grew (a girder's results came), or this card did
    // as its sections came: stand clear of it again.
    if ((watched == m_anchor && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        || (watched == m_own && event->type() == QEvent::Resize))
        QTimer::singleShot(0, this, [this] { placeBelow(m_anchorUid); });
    return AnalysisCard::eventFilter(watched, event);
}

// Connects the sections to a view model so that they can be edited, and sets up the reload used
// after each change. Choosers with a handler of their own must have it before this call, because
// the handler is read here and wrapped. The section pointers are kept in the handlers, so the card
// has to own the sections.
void BridgeObjectCardTop::bindEdits(std::shared_ptr<BridgeViewModels::StructureAttributesViewModelBase> viewModel,
                                    const QString& undoText,
                                    const std::vector<BridgeObjectCardSection*>& sections,
                                    std::function<void()> reload)
{
    BridgeStackViewModelHelper::Texts texts;
    texts.undoText = undoText.toStdWString();
    // The trail's bindings follow its links only when told.
    m_reload = [this, reload = std::move(reload)] {
        // An edit that lays the bridge out again (a girder count, a gap) makes
        // the part a new row: the card follows its view model there.
        if (m_helper && m_helper->viewModel())
            setClassFeatureID(m_helper->viewModel()->activeFeature());
        // The view model's rows come first and the card's own reload second, so that load() has
        // the last word. The bridge card depends on this: its load() replaces the general tooltip
        // on the clearance rows with the one saying how to get them.
        showViewModelRows();
        reload();
        syncUI();
    };
    // The helper carries the undo text and calls the reload when it needs the card shown anew. It
    // goes through m_reload, which is why that is set before.
    m_helper = std::make_shared<BridgeStackViewModelHelper>(std::move(viewModel), std::string(), texts,
                                                            [this] { m_reload(); });
    for (BridgeObjectCardSection* section : sections) {
        section->setEdit([this, section](const BridgeObjectCardSection::Row& row, const QString& text) {
            edit(section, row, text);
        });
        // A chooser of the part's own value goes to its view model; others
        // (the girder's shape) to the card's own choice.
        section->setChoose([this, section, own = section->choose()](const BridgeObjectCardSection::Row& row,
                                                                   int index) {
            // The property decides the way: with one, the choice is a value of the part and goes
            // through apply(); without one, the handler the card had set earlier gets it, if there
            // was any.
            if (row.property)
                choose(section, row, index);
            else if (own)
                own(row, index);
        });
    }
    // Another change of the part (an Undo, its panel) is shown too, and the
    // view model compares the next edit with what is stored now.
    if (const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>())
        m_modelChanged = services->connectSelectionChanged([this](bool selection) {
            // A mere change of selection alters no value, and changes made by the card's own edit
            // are shown by the reload that apply() starts.
            if (selection || !m_helper || m_helper->editing())
                return;
            // Waits until whoever changed the model has finished. The checks are made again
            // because time has passed, and the refresh comes before the reload so that the rows
            // show what is stored now.
            QTimer::singleShot(0, this, [this] {
                if (!m_helper || !m_reload)
                    return;
                m_helper->refresh();
                m_reload();
            });
        });
}

// Turns typed text into a value of the same kind as the stored one and passes it to apply().
// Whether a number is needed is judged by the stored value, not by the row; texts are trimmed and
// passed on.
void BridgeObjectCardTop::edit(BridgeObjectCardSection* section, const BridgeObjectCardSection::Row& row,
                               const QString& text)
{
    const auto source = m_helper ? m_helper->viewModel()->getProperty(row.property) : nullptr;
    if (!source)
        return;
    const Dom stored = source->getValue();
    Dom typed(text.trimmed().toUtf8().toStdString());
    if (stored.isNumber()) {
        QString typedNumber = text.trimmed();
        // The row shows its unit; a value typed with it is meant the same.
        const QString unit = row.metres ? QStringLiteral("m") : row.unit ? QString::fromUtf8(row.unit) : QString();
        // In a metres row "0.35 m" loses its unit and leaves "0.35". The cut is by ending alone:
        // "350 mm" becomes "350 m", which does not parse and is refused, not read as 350 metres.
        if (!unit.isEmpty() && typedNumber.endsWith(unit))
            typedNumber = typedNumber.chopped(unit.size()).trimmed();
        bool ok = false;
        // Parsed in the user's locale, so the decimal sign is the one that locale uses.
        const double number = QLocale().toDouble(typedNumber, &ok);
        if (!ok) {
            section->refuse(row.binding, tr("Enter a number."), objectCardShown(row, stored));
            return;
        }
        // A count stays an integer: with 5 stored, "6" becomes the integer 6. "6.5" is not cut
        // down to 6 but passed on as 6.5, for the checks in apply() to judge.
        typed = stored.isInt() && number == static_cast<double>(static_cast<int64_t>(number))
                    ? Dom(static_cast<int64_t>(number))
                    : Dom(number);
    }
    apply(section, row, typed);
}

// Turns a position in the list into the value stored for it. Positions outside the list are
// ignored, among them the -1 that stands for no entry and that refuse() puts through a chooser on
// its way back.
void BridgeObjectCardTop::choose(BridgeObjectCardSection* section, const BridgeObjectCardSection::Row& row, int index)
{
    const auto choices = row.choices ? row.choices() : std::vector<std::pair<QString, Dom>>();
    if (index >= 0 && index < static_cast<int>(choices.size()))
        apply(section, row, choices[static_cast<size_t>(index)].second);
}

// The single way from the sections into the view model, for typed and chosen values alike. In
// order, it adapts the value, stops if nothing changes, checks it, writes it and looks for a late
// refusal. On each of these ways out after the lookup the row is reset, so it does not keep
// showing a value that was not taken.
void BridgeObjectCardTop::apply(BridgeObjectCardSection* section, const BridgeObjectCardSection::Row& row,
                                const Dom& typed)
{
    // The bridge card takes a negative diaphragm width as none, where the
    // panel's rule would refuse it.
    const Dom value = row.property && typed.isNumber()
                              && std::string(row.property)
                                     == BridgeViewModels::BridgeAttributesViewModel::PiersDiaphragmWidthName
                          ? Dom(BridgeObjectCardPiersController::TakenDiaphragmWidth(typed.asDouble(0.0)))
                          : typed;
    const auto source = m_helper ? m_helper->viewModel()->getProperty(row.property) : nullptr;
    const auto stand = m_helper ? m_helper->getProperty(row.property, std::string()) : nullptr;
    if (!source || !stand)
        return;
    // Read before the write, because refuse() below has to put back what was there before the
    // edit.
    const Dom stored = source->getValue();
    // The value it holds, perhaps typed another way: shown as it is kept.
    if (value == stored) {
        // An empty message clears the tooltip of an earlier refusal. Returning here also keeps an
        // undo step from being made for an edit that changes nothing.
        section->refuse(row.binding, QString(), objectCardShown(row, stored),
                        row.chooser ? objectCardChosen(row, stored) : -1);
        return;
    }
    // Puts the old value back in the form the row uses: a text for fields, a position for
    // choosers.
    const auto refuse = [&](const std::string& message) {
        section->refuse(row.binding, QString::fromStdString(message), objectCardShown(row, stored),
                        row.chooser ? objectCardChosen(row, stored) : -1);
    };
    // The stand-in holds the value in the display units the panels use.
    const Dom shown = m_helper->toDisplay(row.property, value);
    // Checked before writing, so a value that breaks a rule is refused with its message before it
    // reaches the part.
    std::string message;
    if (!m_helper->check(row.property, shown, message)) {
        refuse(message);
        return;
    }
    // The view model updates the part within the helper's undo step.
    stand->value()->setValue(shown);
    // A value that passed the check can still be turned down during the write, and the helper
    // keeps the reason. An empty one means it was taken.
    if (!m_helper->refusal().empty()) {
        refuse(m_helper->refusal());
        return;
    }
    // Clears an old message and moves a chooser to the new entry. A field is blanked for the
    // moment; the reload below fills it with the value as stored.
    section->refuse(row.binding, QString(), QString(), row.chooser ? objectCardChosen(row, value) : -1);
    // This code runs inside the binding's own change signal, so the reload waits until that has
    // returned. The new layout may also have made the part another feature, which the reload picks
    // up.
    QTimer::singleShot(0, this, [this] {
        if (m_reload)
            m_reload();
    });
}

// Names the sections whose rows the view model fills, and shows them at once if bindEdits() has
// already set up the reload. Called earlier, it would store the list and the rows would wait for
// the next reload.
void BridgeObjectCardTop::showFromViewModel(std::vector<BridgeObjectCardSection*> sections)
{
    m_viewModelSections = std::move(sections);
    if (m_reload)
        m_reload();
}

// Fills rows straight from the view model, for sections that no controller view serves. With no
// sections named it does nothing, which is the case for the girder and the group card.
void BridgeObjectCardTop::showViewModelRows()
{
    const auto viewModel = m_helper ? m_helper->viewModel() : nullptr;
    if (!viewModel || m_viewModelSections.empty())
        return;
    // Brings the view model up to date first, since the part may have been changed elsewhere since
    // the last time.
    viewModel->refreshFromModel();
    for (BridgeObjectCardSection* section : m_viewModelSections)
        for (const auto& row : section->rows()) {
            // Rows without a property, such as the clearance setting, belong to the controller's
            // views and are left as they are.
            if (!row.property)
                continue;
            const auto property = viewModel->getProperty(row.property);
            // A value the part does not have (a steel plate bridge's deck,
            // a clearance not shown yet) reads "--" and is not edited.
            if (row.chooser) {
                QStringList entries;
                for (const auto& choice : row.choices ? row.choices() : std::vector<std::pair<QString, Dom>>())
                    entries << choice.first;
                // The entries are sent with each refresh together with the position. Without the
                // property the chooser still lists them, but shows none and cannot be used.
                section->setChoices(row.binding, entries, property ? objectCardChosen(row, property->getValue()) : -1,
                                    property != nullptr, QString());
                continue;
            }
            section->setValue(row.binding, property ? objectCardShown(row, property->getValue()) : QStringLiteral("--"));
            section->setEditable(row.binding, property != nullptr,
                                 property ? QString() : tr("This part has no such value."));
        }
}

// The views object is made before the sections; that works because it keeps a pointer to the card
// and reaches the sections when a value arrives. The shape chooser's handler is set before
// bindEdits(), which would otherwise find none to wrap.
BridgeGirderObjectCard::BridgeGirderObjectCard(AnalysisCardManager* manager, int64_t context,
                                               const ClassFeatureID& girder)
    : BridgeObjectCardTop(manager, girder), m_views(std::make_unique<BridgeGirderObjectCardViews>(this))
{
    m_summary = std::make_shared<BridgeObjectCardSection>(manager, this, "girder_card_summary", tr("Summary"),
                                                          girderSummaryRows());
    m_attributes = std::make_shared<BridgeObjectCardSection>(manager, this, "girder_card_attributes",
                                                             tr("Attributes"), girderAttributeRows());
    addChild(m_summary);
    addChild(m_attributes);
    m_context = context;
    // The position refers to m_shapes as filled by the last load(), so that list and the chooser's
    // entries must stay in step. Positions outside the list are ignored.
    m_summary->setChoose([this](const BridgeObjectCardSection::Row&, int index) {
        if (index >= 0 && index < static_cast<int>(m_shapes.size()))
            updateShape(m_shapes[static_cast<size_t>(index)]);
    });
    // Fills the card for the first time; the later reloads run the same function through
    // bindEdits().
    load(context);
    // Its own name only: an unnamed girder is shown by its place, typed over it names it.
    bindEdits(std::make_shared<BridgeViewModels::GirderAttributesViewModel>(
                  context, girder, BridgeViewModels::defaultGirderNameTexts(), std::string()),
              tr("Edit girder"), {m_summary.get(), m_attributes.get()}, [this, context] { load(context); });
}

BridgeGirderObjectCard::~BridgeGirderObjectCard() = default;

QString BridgeGirderObjectCard::cardTitle() const
{
    return tr("GIRDER");
}

// Each kind of card has a key of its own, so the girder, group and bridge cards keep their places
// separately.
QString BridgeGirderObjectCard::settingsKey() const
{
    return QStringLiteral("AnalysisCard/BridgeGirderObjectCard");
}

// The words the navigation trail uses, made anew for each controller. The interior labels are the
// endings of ordinals ("st", "nd", "rd", "th") and hold no number themselves, which a translation
// has to respect.
std::shared_ptr<BridgeGirderNavigationDesignator> BridgeGirderObjectCard::designator()
{
    auto words = std::make_shared<BridgeGirderNavigationDesignator>(tr("Girder group").toStdWString(),
                                                                    tr("Girder").toStdWString());
    words->setLeftExteriorLabel(tr("Left exterior girder").toStdWString());
    words->setRightExteriorLabel(tr("Right exterior girder").toStdWString());
    words->setPosition1InteriorLabel(tr("st interior girder").toStdWString());
    words->setPosition2InteriorLabel(tr("nd interior girder").toStdWString());
    words->setPosition3InteriorLabel(tr("rd interior girder").toStdWString());
    words->setPosition4InteriorLabel(tr("th interior girder").toStdWString());
    return words;
}

// Position of a shape in the chooser, or -1 if it is not listed, which shows no entry.
int BridgeGirderObjectCard::shapeIndex(const std::wstring& shape) const
{
    const auto found = std::find(m_shapes.begin(), m_shapes.end(), shape);
    return found == m_shapes.end() ? -1 : static_cast<int>(found - m_shapes.begin());
}

// Gives the girder another catalogue shape as one undo step, lays the bridge out again and selects
// the girder that now stands in the same place. Returns true if the shape was taken or was already
// there; on a refusal the chooser goes back to the stored shape.
bool BridgeGirderObjectCard::updateShape(const std::wstring& shape)
{
    const auto girder = m_controller ? m_controller->girder() : nullptr;
    const auto bridge = girder ? girder->bridgeModel() : nullptr;
    if (!girder || !bridge)
        return false;
    // A copy, taken before anything changes, so that a refusal can return the chooser to it.
    const std::wstring stored = girder->shape();
    const auto refuse = [&](const QString& message) {
        m_summary->refuse("girder_card_shape", message, QString(), shapeIndex(stored));
        return false;
    };
    // Type number 1 is the steel plate girder. showShape() already disables its chooser; this
    // covers a call that comes another way.
    if (girder->girderTypeNumber() == 1)
        return refuse(steelShapeMessage());
    // Choosing the present shape makes no undo step and no new layout.
    if (shape == stored)
        return true;
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>();
    if (!services)
        return false;
    // The place has to be read before the update: the new layout replaces the girders, and span
    // and index are what the old and the new one have in common.
    const Dom place = girder->definition();
    ClassFeatureID laidOut;
    bool taken = false;
    // An own reference keeps this controller alive through the step, even if a reload replaces
    // m_controller meanwhile.
    const std::shared_ptr<BridgeGirderObjectCardController> card = m_controller;
    services->recordUndoStep(tr("Edit girder").toStdWString(), [&](BBox2d& area, std::set<short>& classes) {
        // A shape the controller does not take ends the step here with the flag still false, which
        // leads to the message below.
        if (!card->summaryController()->updateShape(shape))
            return false;
        taken = true;
        card->commit(classes, area, false);
        // The shape's section comes with a new layout; the girder in the
        // same place is a new row.
        const auto laid = BridgeViewModels::layOutBridgeAgain(m_context, bridge->id());
        // Finds the successor by place: for a girder with span 1 and index 2, the new one with the
        // same pair. The differing fallbacks -1 and -2 keep two girders that both lack a number
        // from matching. If the layout returned nothing, the loop is empty and no girder is
        // selected later.
        for (const auto& other : laid ? laid->girders() : std::vector<std::shared_ptr<ModelCore::IBridgeGirder>>())
            if (other->definition()["span"].asInt(-1) == place["span"].asInt(-2)
                && other->definition()["index"].asInt(-1) == place["index"].asInt(-2))
                laidOut = other->id();
        // The new layout can move the other girders as well, so the whole bridge is reported as
        // changed. Without a new layout the old bridge's extent is used.
        BridgeViewModels::wholeBridgeAffected(laid ? *laid : *bridge, area, classes);
        return true;
    });
    if (!taken)
        return refuse(tr("The girder catalogue has no precast girder of that shape."));
    // Clears an earlier refusal and settles the chooser on the new shape.
    m_summary->refuse("girder_card_shape", QString(), QString(), shapeIndex(shape));
    // Stays invalid when no girder was found in the old place; the selection is then left alone.
    if (laidOut.isValid())
        services->selectAndZoomTo(laidOut);
    return true;
}

// One wording for two uses: the tooltip of the disabled chooser and the message of a refused
// change.
QString BridgeGirderObjectCard::steelShapeMessage()
{
    return tr("A steel plate girder takes its shape from its plates.");
}

// The girder card's sections as the views its controllers fill.
struct BridgeGirderObjectCardViews : IBridgeGirderObjectCardView {
    // Whatever is not a steel plate girder reads as parametric.
    static QString typeText(ModelCore::BridgeModel::GirderType type)
    {
        return type == ModelCore::BridgeModel::GirderSteelPlate ? BridgeGirderObjectCard::tr("Steel plate")
                                                                : BridgeGirderObjectCard::tr("Parametric");
    }
    // A negative position means there is none to show, so it reads "--"; 0 and above are shown as
    // numbers.
    static QString positionText(int position)
    {
        return position < 0 ? QStringLiteral("--") : QString::number(position);
    }

    // The shape row depends on both the shape and the girder's type, and these arrive in separate
    // calls. Both are remembered here and either call redraws the row, so the result is the same
    // in whichever order they come.
    struct Summary : IBridgeGirderObjectCardSummaryView {
        BridgeGirderObjectCard* card = nullptr;
        bool plates = false;
        std::wstring shape;
        void setName(const std::wstring& name) override
        {
            card->m_summary->setValue("girder_card_name", QString::fromStdWString(name));
        }
        void setGirderPosition(int position) override
        {
            card->m_summary->setValue("girder_card_position", positionText(position));
        }
        void setShape(const std::wstring& s) override
        {
            shape = s;
            card->showShape(shape, plates);
        }
        // The girder's own kind, whatever the bridge's settings say; a
        // steel plate girder's shape is not chosen.
        void setGirderType(ModelCore::BridgeModel::GirderType type) override
        {
            plates = type == ModelCore::BridgeModel::GirderSteelPlate;
            card->m_summary->setValue("girder_card_type", typeText(type));
            card->showShape(shape, plates);
        }
        void setNumberGirders(unsigned int count) override
        {
            card->m_summary->setValue("girder_card_girders", QString::number(count));
        }
        void setGirderLength(double length) override
        {
            card->m_summary->setValue("girder_card_length", objectCardMetres(length));
        }
    } summary;

    // The offsets the girder's panel shows and edits.
    struct Attributes : IBridgeGirderObjectCardAttributesView {
        BridgeGirderObjectCard* card = nullptr;
        // The type is already shown in the summary, so nothing is done with it here.
        void setGirderType(ModelCore::BridgeModel::GirderType) override {}
        void setStartLateralOffset(double offset) override
        {
            card->m_attributes->setValue("girder_card_start_offset", objectCardMetres(offset));
        }
        void setEndLateralOffset(double offset) override
        {
            card->m_attributes->setValue("girder_card_end_offset", objectCardMetres(offset));
        }
    } attributes;

    // Stores pointers and no more: at this time the card's sections have not been made.
    explicit BridgeGirderObjectCardViews(BridgeGirderObjectCard* owner) : card(owner)
    {
        summary.card = owner;
        attributes.card = owner;
    }

    BridgeGirderObjectCard* card;
    // Values given to the card's view as a whole are passed to the summary's view, so they reach
    // the same rows either way.
    void setGirderPosition(int position) override { summary.setGirderPosition(position); }
    void setShape(const std::wstring& shape) override { summary.setShape(shape); }
    void setNumberGirders(unsigned int count) override { summary.setNumberGirders(count); }
    void setGirderType(ModelCore::BridgeModel::GirderType type) override { summary.setGirderType(type); }
    IBridgeObjectCardNavigationView* navigationView() override { return card->m_navBar.get(); }
    IBridgeGirderObjectCardSummaryView* summaryView() override { return &summary; }
    IBridgeGirderObjectCardAttributesView* attributesView() override { return &attributes; }
};

// The shape can be chosen for a parametric girder with at least two shapes listed; with a single
// one there is nothing to choose. For a steel plate girder the tooltip says why the row is closed.
void BridgeGirderObjectCard::showShape(const std::wstring& shape, bool plates)
{
    m_summary->setChoices("girder_card_shape", m_shapeTexts, shapeIndex(shape), !plates && m_shapes.size() > 1,
                          plates ? steelShapeMessage() : QString());
}

// Fills the card from the model, at first and again on every reload. The feature may have changed
// in between, so it is asked for anew.
void BridgeGirderObjectCard::load(int64_t context)
{
    // Made anew: the trail follows girders renamed or laid out since.
    m_controller = std::make_shared<BridgeGirderObjectCardController>(context, classFeatureID(), designator());
    const auto girder = m_controller->girder();
    // A girder taken out of its group or bridge has nothing to show; the rows keep what they last
    // showed.
    if (!girder || !girder->girderGroup() || !girder->bridgeModel())
        return;
    // A steel plate girder's plates make its shape: its own size is all it shows.
    const bool plates = girder->girderTypeNumber() == 1;
    // Both lists are emptied and filled together, because a position in the chooser is used in
    // both.
    m_shapes.clear();
    m_shapeTexts.clear();
    // The catalogue is not asked for when the girder is made of plates, since its shape cannot be
    // chosen from there.
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const auto catalog =
        core && !plates ? core->catalogManager(ParametricPartCatalog::CatalogManager::S_BRIDGE_CONTENT_DOMAIN) : nullptr;
    const Dom sizes =
        BridgeViewModels::ComponentAttributesViewModel::PartSizeChoices(catalog.get(), ParametricPartCatalog::Girder);
    // The size's key serves both as the shape that is stored and as the text shown.
    for (const Dom& size : sizes.array()) {
        m_shapes.push_back(QString::fromStdString(size["key"].asString()).toStdWString());
        m_shapeTexts << QString::fromStdString(size["key"].asString());
    }
    // A girder can have a shape the list does not hold. It is put first in both lists, so three
    // listed shapes become four and the present one is entry 0; without it the chooser would show
    // nothing. An empty shape is not added.
    if (shapeIndex(girder->shape()) < 0 && !girder->shape().empty()) {
        m_shapes.insert(m_shapes.begin(), girder->shape());
        m_shapeTexts.prepend(QString::fromStdWString(girder->shape()));
    }
    // The shape lists must be complete by now: the views answer the controller by calling
    // showShape(), which reads them.
    m_controller->initialize(m_views.get());
    m_controller->summaryController()->initialize(&m_views->summary);
    m_controller->attributesController()->initialize(&m_views->attributes);
}

// The group card's sections as the views its controllers fill.
struct BridgeGirderGroupObjectCardViews : IBridgeGirderGroupObjectCardView {
    // A value in its row's form ("0.35 m", "45.00 MPa"); the row is edited.
    static void show(BridgeObjectCardSection& section, const char* binding, const Dom& value)
    {
        // Looks the row up by name to learn its unit and decimals. Enabling it here undoes the
        // absent() that load() applied to the material rows; a row without a property stays
        // read-only.
        for (const auto& row : section.rows())
            if (std::strcmp(row.binding, binding) == 0) {
                section.setValue(binding, objectCardShown(row, value));
                if (row.property)
                    section.setEditable(binding, true);
            }
    }
    // The counterpart of show(): the row reads "--" and is closed until a value is shown in it
    // again.
    static void absent(BridgeObjectCardSection& section, const char* binding)
    {
        section.setValue(binding, QStringLiteral("--"));
        section.setEditable(binding, false, BridgeObjectCardTop::tr("This part has no such value."));
    }
    static QString typeText(ModelCore::BridgeModel::GirderType type)
    {
        return type == ModelCore::BridgeModel::GirderSteelPlate ? BridgeGirderObjectCard::tr("Steel plate")
                                                                : BridgeGirderObjectCard::tr("Parametric");
    }

    struct Summary : IBridgeGirderGroupObjectCardSummaryView {
        BridgeObjectCardSection* section = nullptr;
        void setName(const std::wstring& name) override
        {
            section->setValue("group_card_name", QString::fromStdWString(name));
        }
        void setGirderType(ModelCore::BridgeModel::GirderType type) override
        {
            section->setValue("group_card_type", typeText(type));
            // A steel plate group's plates make its shape.
            const bool plates = type == ModelCore::BridgeModel::GirderSteelPlate;
            // The two shape rows have properties and so start out editable; they are closed for
            // steel plates and opened again, with the tooltip cleared, for the other type.
            for (const char* row : {"group_card_external_shape", "group_card_internal_shape"})
                section->setEditable(row, !plates,
                                     plates ? BridgeGirderObjectCard::tr("A steel plate girder takes its shape from its plates.")
                                            : QString());
        }
        void setExternalShape(const std::wstring& shape) override
        {
            section->setValue("group_card_external_shape", QString::fromStdWString(shape));
        }
        void setInternalShape(const std::wstring& shape) override
        {
            // A group without an internal shape sends an empty text, shown as "--" so that the row
            // does not look unfilled.
            section->setValue("group_card_internal_shape",
                              shape.empty() ? QStringLiteral("--") : QString::fromStdWString(shape));
        }
        void setNumberGirders(unsigned int count) override
        {
            section->setValue("group_card_girders", QString::number(count));
        }
        void setNominalLength(double length) override
        {
            section->setValue("group_card_length", objectCardMetres(length));
        }
    } summary;

    struct Attributes : IBridgeGirderGroupObjectCardAttributesView {
        BridgeObjectCardSection* section = nullptr;
        void setGirderType(ModelCore::BridgeModel::GirderType) override {}
        void setStartStation(double station) override
        {
            section->setValue("group_card_start_station", objectCardMetres(station));
        }
        void setEndStation(double station) override
        {
            section->setValue("group_card_end_station", objectCardMetres(station));
        }
        void setStartGap(double gap) override { show(*section, "group_card_start_gap", Dom(gap)); }
        void setEndGap(double gap) override { show(*section, "group_card_end_gap", Dom(gap)); }
        void setStartLateralSpacing(double spacing) override { show(*section, "group_card_start_spacing", Dom(spacing)); }
        void setEndLateralSpacing(double spacing) override { show(*section, "group_card_end_spacing", Dom(spacing)); }
        void setGirdersInPlan(bool curved) override
        {
            // Takes the entries from the same table row that choose() uses, so a position means
            // the same in both directions. If the row were missing, the list would be empty.
            const BridgeObjectCardSection::Row* plan = nullptr;
            for (const auto& row : section->rows())
                if (std::strcmp(row.binding, "group_card_girders_in_plan") == 0)
                    plan = &row;
            QStringList entries;
            for (const auto& choice : plan && plan->choices ? plan->choices() : Choices())
                entries << choice.first;
            section->setChoices("group_card_girders_in_plan", entries, curved ? 1 : 0, true, QString());
        }
    } attributes;

    struct Materials : IBridgeGirderGroupObjectCardConcreteMaterialsView {
        BridgeObjectCardSection* section = nullptr;
        void setConcreteStrength(double v) override { show(*section, "group_card_concrete", Dom(v)); }
        void setConcreteStrengthAtTransfer(double v) override { show(*section, "group_card_concrete_transfer", Dom(v)); }
        void setTendonStrength(double v) override { show(*section, "group_card_tendon", Dom(v)); }
        void setTendonProofStrength(double v) override { show(*section, "group_card_tendon_proof", Dom(v)); }
        void setInitialPrestress(double v) override { show(*section, "group_card_prestress", Dom(v)); }
        void setInitialPrestressK7(double v) override { show(*section, "group_card_prestress_k7", Dom(v)); }
        void setInitialPrestressK8(double v) override { show(*section, "group_card_prestress_k8", Dom(v)); }
        // Eurocode standards take the tendons' proof strength and the
        // factors k7 and k8; the others the initial prestress.
        void setCurrentDesignStandard(ModelCore::BridgeModel::BridgeDesignStandardType standard) override
        {
            // Tests a range, so the Eurocode variants must stay numbered together between these
            // two ends. A variant placed outside would be treated as one of the others.
            const bool eurocode =
                standard >= ModelCore::BridgeModel::Eurocode && standard <= ModelCore::BridgeModel::Eurocode_UK;
            // Closes the rows that do not belong to the standard, which also overrides a value
            // shown in them before this call. For a Eurocode standard that is one row, for the
            // others three.
            if (eurocode)
                absent(*section, "group_card_prestress");
            else
                for (const char* row : {"group_card_tendon_proof", "group_card_prestress_k7", "group_card_prestress_k8"})
                    absent(*section, row);
        }
    } materials;

    BridgeObjectCardSection* summarySection = nullptr;
    IBridgeObjectCardNavigationView* navigation = nullptr;

    void setExternalShape(const std::wstring& shape) override { summary.setExternalShape(shape); }
    void setInternalShape(const std::wstring& shape) override { summary.setInternalShape(shape); }
    void setGirderType(ModelCore::BridgeModel::GirderType type) override { summary.setGirderType(type); }
    // The standard matters to the material rows alone, and the materials view has its own setter
    // for it.
    void setCurrentDesignStandard(ModelCore::BridgeModel::BridgeDesignStandardType) override {}
    IBridgeObjectCardNavigationView* navigationView() override { return navigation; }
    IBridgeGirderGroupObjectCardSummaryView* summaryView() override { return &summary; }
    IBridgeGirderGroupObjectCardAttributesView* attributesView() override { return &attributes; }
    IBridgeGirderGroupObjectCardConcreteMaterialsView* concreteMaterialsView() override { return &materials; }
};

// Makes the three sections, wires the views to them, and then binds the edits and loads.
BridgeGirderGroupObjectCard::BridgeGirderGroupObjectCard(AnalysisCardManager* manager, int64_t context,
                                                         const ClassFeatureID& group)
    : BridgeObjectCardTop(manager, group), m_views(std::make_unique<BridgeGirderGroupObjectCardViews>())
{
    m_summary = std::make_shared<BridgeObjectCardSection>(manager, this, "group_card_summary", tr("Summary"),
                                                          groupSummaryRows());
    m_attributes = std::make_shared<BridgeObjectCardSection>(manager, this, "group_card_attributes",
                                                             BridgeGirderObjectCard::tr("Attributes"), groupAttributeRows());
    m_materials = std::make_shared<BridgeObjectCardSection>(manager, this, "group_card_materials",
                                                            tr("Concrete materials"), groupMaterialRows());
    // The views keep plain pointers to sections this card owns. They must be set before load(),
    // because the controllers write through them at once.
    m_views->summary.section = m_summary.get();
    m_views->attributes.section = m_attributes.get();
    m_views->materials.section = m_materials.get();
    m_views->navigation = m_navBar.get();
    // Folded at first: the card stays small over the view, its summary open.
    for (const auto& part : {m_attributes, m_materials})
        part->setStartsCollapsed(true);
    addChild(m_summary);
    addChild(m_attributes);
    addChild(m_materials);
    // The edits go through the group's panel (its value rules, the span laid
    // out anew), whose writes are the controllers' updates.
    bindEdits(std::make_shared<BridgeViewModels::GirderGroupAttributesViewModel>(
                  context, group, QCoreApplication::translate("kvon::BridgeModelSessionModule", "Girder Group").toUtf8().toStdString()),
              tr("Edit girder group"), {m_summary.get(), m_attributes.get(), m_materials.get()},
              [this, context] { load(context); });
    // Comes last, when sections, views and edits are in place.
    load(context);
}

BridgeGirderGroupObjectCard::~BridgeGirderGroupObjectCard() = default;

QString BridgeGirderGroupObjectCard::cardTitle() const
{
    return tr("GIRDER GROUP");
}

QString BridgeGirderGroupObjectCard::settingsKey() const
{
    return QStringLiteral("AnalysisCard/BridgeGirderGroupObjectCard");
}

std::shared_ptr<BridgeNavigationDesignator> BridgeGirderGroupObjectCard::designator()
{
    return std::make_shared<BridgeNavigationDesignator>(BridgeObjectCard::tr("Bridge").toStdWString(),
                                                        BridgeGirderObjectCard::tr("Girder group").toStdWString());
}

// Shows the group as it is now, through a new controller. The material rows are reset first, so a
// row that applied under the former design standard does not keep its old value.
void BridgeGirderGroupObjectCard::load(int64_t context)
{
    // What the group lacks reads "--" and is not edited.
    for (const auto& row : groupMaterialRows())
        BridgeGirderGroupObjectCardViews::absent(*m_materials, row.binding);
    // Made anew: the trail follows groups renamed or laid out since.
    m_controller = std::make_shared<BridgeGirderGroupObjectCardController>(context, classFeatureID(), designator());
    const auto group = m_controller->girderGroup();
    // If the group is gone, the material rows stay at "--" and the others keep their last values.
    if (!group || !group->bridgeModel())
        return;
    // The card's view is handed over first, then each part's controller gets its own view.
    m_controller->initialize(m_views.get());
    m_controller->summaryController()->initialize(&m_views->summary);
    m_controller->attributesController()->initialize(&m_views->attributes);
    m_controller->concreteMaterialsController()->initialize(&m_views->materials);
    // The summary view has no setter for the spacing, so it is written here directly from the
    // group.
    m_summary->setValue("group_card_spacing", objectCardMetres(group->girderSpacing()));
}

// Two sources fill this card: load() writes the summary and the clearance setting through the
// controller, while the other rows of the four folded sections come from the bridge panel's view
// model.
BridgeObjectCard::BridgeObjectCard(AnalysisCardManager* manager, int64_t context, const ClassFeatureID& bridge)
    : BridgeObjectCardTop(manager, bridge), m_views(std::make_unique<BridgeObjectCardViews>())
{
    m_summary = std::make_shared<BridgeObjectCardSection>(manager, this, "bridge_card_summary", tr("Summary"),
                                                          bridgeSummaryRows());
    m_attributes = std::make_shared<BridgeObjectCardSection>(manager, this, "bridge_card_attributes",
                                                             BridgeGirderObjectCard::tr("Attributes"),
                                                             bridgeAttributeRows());
    m_piers = std::make_shared<BridgeObjectCardSection>(manager, this, "bridge_card_piers_part", tr("Piers"),
                                                        bridgePierRows());
    m_clearance = std::make_shared<BridgeObjectCardSection>(manager, this, "bridge_card_clearance_part",
                                                            tr("Clearance"), bridgeClearanceRows());
    m_deck = std::make_shared<BridgeObjectCardSection>(manager, this, "bridge_card_deck_part", tr("Deck"),
                                                       bridgeDeckRows());
    // The summary is left out here, as its rows are filled by load(). It joins the list of edited
    // sections below, because the bridge's name can be typed over.
    const std::vector<BridgeObjectCardSection*> parts{m_attributes.get(), m_piers.get(), m_clearance.get(),
                                                      m_deck.get()};
    addChild(m_summary);
    // Folded at first: the card stays small over the view, its summary open.
    for (const auto& part : {m_attributes, m_piers, m_clearance, m_deck}) {
        part->setStartsCollapsed(true);
        addChild(part);
    }
    load(context);
    std::vector<BridgeObjectCardSection*> edited{m_summary.get()};
    edited.insert(edited.end(), parts.begin(), parts.end());
    // The same view model serves the edits and the rows shown by showFromViewModel().
    bindEdits(std::make_shared<BridgeViewModels::BridgeAttributesViewModel>(
                  context, bridge,
                  QCoreApplication::translate("kvon::BridgeModelSessionModule", "Bridge").toUtf8().toStdString()),
              tr("Edit bridge"), edited, [this, context] { load(context); });
    // Has to follow bindEdits(): it runs the reload that was set up there, which fills the four
    // sections for the first time and then calls load() again.
    showFromViewModel(parts);
}

BridgeObjectCard::~BridgeObjectCard() = default;

QString BridgeObjectCard::cardTitle() const
{
    return tr("BRIDGE");
}

QString BridgeObjectCard::settingsKey() const
{
    return QStringLiteral("AnalysisCard/BridgeObjectCard");
}

std::shared_ptr<BridgeNavigationDesignator> BridgeObjectCard::designator()
{
    return std::make_shared<BridgeNavigationDesignator>(std::wstring(), tr("Bridge").toStdWString());
}

// The bridge card's own rows as the views its controller fills; the parts'
// rows show the bridge panel's values.
struct BridgeObjectCardViews : IBridgeObjectCardView {
    // Of the summary, the controller's view supplies the name alone; the type comes through
    // setBridgeType() and the figures from load().
    struct Summary : IBridgeObjectCardSummaryView {
        BridgeObjectCardSection* section = nullptr;
        void setName(const std::wstring& name) override
        {
            section->setValue("bridge_card_name", QString::fromStdWString(name));
        }
    } summary;
    struct Clearance : IBridgeObjectCardClearanceView {
        BridgeObjectCardSection* section = nullptr;
        // The empty setters are for rows that showViewModelRows() fills. Writing them here as well
        // would give one row two sources.
        void setShowClearance(bool) override {}
        void setStartOffset(double) override {}
        void setEndOffset(double) override {}
        void setHeight(double) override {}
        void setBaseElevation(double) override {}
        void setSkew(double) override {}
        // The height a new clearance envelope starts from.
        void setClearanceSetting(double clearance) override
        {
            section->setValue("bridge_card_clearance_setting", objectCardMetres(clearance));
        }
    } clearance;
    BridgeObjectCardSection* summarySection = nullptr;
    IBridgeObjectCardNavigationView* navigation = nullptr;

    void setBridgeReferenceID(const std::wstring&) override {}
    void setLocalCS(const LocalCS*) override {}
    void setBridgeType(ModelCore::BridgeModel::GirderType type) override
    {
        summarySection->setValue("bridge_card_type", type == ModelCore::BridgeModel::GirderSteelPlate
                                                         ? BridgeGirderObjectCard::tr("Steel plate")
                                                         : BridgeGirderObjectCard::tr("Parametric"));
    }
    IBridgeObjectCardNavigationView* navigationView() override { return navigation; }
    // Null for the parts whose rows come from the view model: piers, attributes and deck. load()
    // starts the summary and clearance controllers and no others.
    IBridgeObjectCardPiersView* piersView() override { return nullptr; }
    IBridgeObjectCardClearanceView* clearanceView() override { return &clearance; }
    IBridgeObjectCardAttributesView* attributesView() override { return nullptr; }
    IBridgeObjectCardSummaryView* summaryView() override { return &summary; }
    IBridgeObjectCardDeckView* deckView() override { return nullptr; }
};

// Runs in the constructor, after bindEdits() through the reload, and after later changes, so it
// has to be repeatable.
void BridgeObjectCard::load(int64_t context)
{
    // Made anew: the trail follows bridges renamed or added since.
    m_controller = std::make_shared<BridgeObjectCardController>(context, classFeatureID(), designator());
    const auto bridge = m_controller->bridgeModel();
    if (!bridge)
        return;
    // The pointers are set before the controller is initialised, because it writes through them
    // straight away. Setting them again on a reload changes nothing.
    m_views->summary.section = m_summary.get();
    m_views->clearance.section = m_clearance.get();
    m_views->summarySection = m_summary.get();
    m_views->navigation = m_navBar.get();
    m_controller->initialize(m_views.get());
    m_controller->summaryController()->initialize(&m_views->summary);
    m_controller->clearanceController()->initialize(&m_views->clearance);

    m_summary->setValue("bridge_card_length", objectCardMetres(bridge->length()));
    m_summary->setValue("bridge_card_width", objectCardMetres(bridge->width()));
    // Spans are counted as girder groups: a bridge with three groups shows "3".
    m_summary->setValue("bridge_card_spans", QString::number(bridge->girderGroups().size()));
    m_summary->setValue("bridge_card_piers", QString::number(bridge->piers().size()));
    // The envelope's values are edited once it is shown.
    if (bridge->settings().clearances.empty())
        for (const char* row : {"bridge_card_clearance_start", "bridge_card_clearance_end", "bridge_card_clearance_height",
                                "bridge_card_clearance_base", "bridge_card_clearance_skew"})
            m_clearance->setEditable(row, false, tr("This bridge has no clearance; show it first"));
}

} // namespace kvon
