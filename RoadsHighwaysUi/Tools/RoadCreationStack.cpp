/*
 * Fills the stack panels shown for an active road drawing tool and carries the choices made there
 * back to that tool. A tool change drops the view model, makes a new one if the tool is a road
 * tool, then selects and shows one of three panel collections: component road, ramp or manual
 * style. getProperty supplies the rows' values; a picked style reaches the tool through
 * m_activeStyle, the creation method through m_isElemBased. In the other direction, tool signals
 * refresh the locks and the style on display. Replaced panels must be selected again before they
 * are shown, because rebuildPanels clears m_shownPanels.
 */
#include "RoadCreationStack.h"

#include <RoadsHighwaysUi/DrawTools/DesignSpeedAdding.h>

#include <RoadsHighwaysUi/Stack/RoadAssemblyLinkImageCallbacks.h>
#include <RoadsHighwaysUi/Stack/RoadStyleLinkImageCallbacks.h>

#include <QPixmap>

#include "RoadDrawToolBase.h"
#include "RoadLayoutHelpWidget.h"

#include "../Stack/RadioButtonGroupWidget.h"
#include "../Stack/RoadStackValidators.h"

#include <Framework/KvonApplication.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SharedPanels/SimpleStackClient.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Utils/AssetUtil.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignStandards/RoadDesignStandards.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleModificator.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadCreationViewModel.h>
#include <Styles/ComponentModelStyles.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/SharedPanels/IPanelView.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackConfig.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <cmath>
#include <limits>

namespace kvon {

using Platform::Properties::Property;
using RoadViewModels::RoadCreationViewModel;

namespace {

// Free functions have no tr() of the class, so the translation context is spelled out. The result
// is UTF-8, which is why callers that need a QString go back through fromStdString.
std::string rcsText(const char* text)
{
    return QCoreApplication::translate("kvon::RoadCreationStack", text).toUtf8().toStdString();
}

// A tool without settings, or a configuration without the IsRamp entry, counts as an ordinary
// road.
bool rcsIsRamp(const RoadDrawToolBase& tool)
{
    const auto& settings = tool.Settings();
    return settings && settings->configuration()["IsRamp"].asBool(false);
}

// The option key of a boolean: the text String2Bool reads back.
QString rcsBoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The help tip of a layout method, made each time the pointer enters its icon.
RadioButtonGroupWidget::HelpFactory rcsLayoutHelp(const char* title, const char* description, const char* movie)
{
    // The lambda keeps the bare pointers and translates when it is called, so the three strings
    // must live as long as the factory does. String literals, as passed below, meet that.
    return [title, description, movie] {
        return new RoadLayoutHelpWidget(QString::fromStdString(rcsText(title)),
                                        QString::fromStdString(rcsText(description)), QString::fromLatin1(movie));
    };
}

// The creation method: the row's value is true for element based.
RowConfig::RowPtr rcsCreationMethodRow(const RowConfig& c)
{
    const QString byPI = rcsBoolText(false);
    const QString byElement = rcsBoolText(true);
    auto group = std::make_unique<RadioButtonGroupWidget>();
    group->addRadioButton(
        byPI, QString::fromStdString(rcsText("PI Based")),
        rcsLayoutHelp("PI based creation method",
                      "Click to place each point of intersection (PI). Terrovan will draw lines and generate "
                      "curves or spiral-curve-spirals automatically.",
                      ":/Movies/RoadLayoutByPI.gif"));
    group->addRadioButton(byElement, QString::fromStdString(rcsText("Element Based")),
                          rcsLayoutHelp("Element based creation method",
                                        "Click to place points. Terrovan will draw tangents or curves directly.",
                                        ":/Movies/RoadLayoutByElement.gif"));
    // The starting choice is set before optionClicked is connected, so it cannot be written back
    // to the property as if the user had clicked. A value that is not set selects the PI button.
    group->setChecked(c.value()->getValue().asBool(false) ? byElement : byPI);
    // Taken while the unique_ptr still owns the widget: the host takes it over below, and the
    // property callbacks then need a pointer that turns null when the widget dies.
    QPointer<RadioButtonGroupWidget> weakGroup = group.get();
    std::weak_ptr<Property> value = c.value();
    // A click sends the option's key, "true" or "false", which becomes a boolean again here. The
    // weak reference lets a click that comes after the property is gone do nothing.
    group->optionClicked.connect([value](const QString& key) {
        if (const auto live = value.lock())
            live->setValue(Dom(StringUtils::String2Bool(key.toStdString(), false)));
    });
    auto host = std::make_shared<uiplatform::qt::QtHostWidget>(std::move(group), L"road/RadioButtonGroup.qss",
                                                               "isElemBased");
    // Changes from elsewhere, such as a newly activated tool's layout, move the radio button. The
    // host's address is the key under which this binding and the next are removed.
    c.value()->bindChanged(host.get(), [weakGroup](const Property*, const Dom& v) {
        if (weakGroup)
            weakGroup->setChecked(rcsBoolText(v.asBool(false)));
    });
    c.editable()->bindChanged(host.get(), [weakGroup](const Property*, const Dom& v) {
        if (weakGroup)
            weakGroup->setEnabled(v.asBool(true));
    });
    std::weak_ptr<Property> editable = c.editable();
    // The address serves purely as the binding key and is not dereferenced, so it may still be
    // used while the host is being torn down.
    const void* key = host.get();
    // Both properties can outlive the widget, so its destruction removes the two callbacks. Weak
    // references cover the opposite case, where a property went first.
    QObject::connect(weakGroup.data(), &QObject::destroyed, [value, editable, key] {
        if (const auto live = value.lock())
            live->unbind(key);
        if (const auto live = editable.lock())
            live->unbind(key);
    });
    return c.createRow(host);
}

} // namespace

// m_context is the receiver of the tool signal connections made in onActiveToolChanged, so
// destroying it ends them all at once.
RoadCreationStack::RoadCreationStack(KvonView& view, int stackClientId)
    : SimpleActiveToolHelper(view)
    , m_view(view)
    , m_context(std::make_unique<QObject>())
    , m_assemblyCallbacks(std::make_unique<RoadAssemblyLinkImageCallbacks>())
    , m_styleCallbacks(std::make_unique<RoadStyleLinkImageCallbacks>())
{
    m_stackClient = std::make_shared<SimpleStackClient>(stackClientId);
    if (auto feature = StackFeature::Get())
        feature->registerStackClient(m_stackClient);
    m_editable = std::make_shared<Property>(nullptr, "editable", Dom(true));
    m_assetType = std::make_shared<Property>(nullptr, "assetType", Dom(std::string()));
    m_activeStyle = std::make_shared<Property>(nullptr, "activeStyle", Dom(std::string()));
    m_isElemBased = std::make_shared<Property>(nullptr, "isElemBased", Dom(false));
    // This binding lasts as long as the stack and looks up the current tool on each change. The
    // one on m_activeStyle is instead made anew for each road tool.
    m_isElemBased->bindChanged(this, [this](const Property*, const Dom& v) { onElementBasedChanged(v); });

}

RoadCreationStack::~RoadCreationStack()
{
    m_context.reset(); // no tool action reaches a half-destroyed stack
    // getProperty hands these properties out as shared pointers, so they may survive the stack;
    // callbacks that capture this have to be removed explicitly.
    m_isElemBased->unbind(this);
    m_activeStyle->unbind(this);
    releaseConnections();
    // The panel collections are released ahead of the view model and the callbacks, which their
    // rows' handlers use through this or a raw pointer.
    m_componentRoadPanels.reset();
    m_manualStylePanels.reset();
    m_rampPanels.reset();
    if (auto feature = StackFeature::Get())
        feature->unregisterStackClient(m_stackClient);
    m_stackClient.reset();
    m_viewModel.reset();
}

// Null both when the view has no tool manager and when the current tool is of another kind;
// callers test for it.
RoadDrawToolBase* RoadCreationStack::currentRoadTool() const
{
    ToolManager* tools = m_view.GetToolManager();
    return tools ? qobject_cast<RoadDrawToolBase*>(tools->CurrentTool()) : nullptr;
}

bool RoadCreationStack::hasData() const
{
    return bool(m_viewModel);
}

// Pairs a value with the property that decides whether its row can be edited. Two names are served
// by the stack itself, the rest by the view model; without a view model the result is null.
// Function and speed follow IsEmptyRoad, style and creation method follow CanSwitchLayout, and
// other rows use the general m_editable.
std::shared_ptr<IViewModelProperty> RoadCreationStack::getProperty(const std::string& name, const std::string&)
{
    if (!m_viewModel)
        return {};
    PropertyPtr value;
    if (name == "isElemBased")
        value = m_isElemBased;
    else if (name == "activeStyle")
        value = m_activeStyle;
    else
        value = m_viewModel->getProperty(name);
    PropertyPtr editable = m_editable;
    if (name == RoadCreationViewModel::RoadFunction || name == RoadCreationViewModel::DesignSpeed)
        editable = m_viewModel->getProperty(RoadCreationViewModel::IsEmptyRoad);
    else if (name == RoadCreationViewModel::Style || name == "isElemBased")
        editable = m_viewModel->getProperty(RoadCreationViewModel::CanSwitchLayout);
    return std::make_shared<SimpleViewModelProperty>(value, editable);
}

std::shared_ptr<IViewModelProperty> RoadCreationStack::assetName()
{
    return getProperty(RoadCreationViewModel::Name, std::string());
}

void RoadCreationStack::onActiveToolChanged()
{
    // Dropped first, so that until a new model exists hasData is false, getProperty returns null
    // and late tool signals find nothing to refresh.
    m_viewModel.reset();
    m_activeStyle->unbind(this);
    m_styleTool.clear();
    if (RoadDrawToolBase* tool = currentRoadTool()) {
        // Locks the tool's style against other changes; onActiveStyleChanged lifts the lock for
        // the moment it applies a pick from the panel.
        tool->setDrawStyleEditable(false);
        m_styleTool = tool;
        m_activeStyle->bindChanged(this, [this](const Property*, const Dom& v) { onActiveStyleChanged(v); });
        const auto& settings = tool->Settings();
        const ClassType type = settings ? settings->classType() : ClassType_Road;
        m_assetType->setValue(Dom(AssetUtil::GetTranslatedDesignator(type, false).toUtf8().toStdString()));
        // This triggers onElementBasedChanged, which finds the tool already in that layout and
        // leaves it alone.
        m_isElemBased->setValue(Dom(tool->isElementBasedLayout()));

        std::wstring standardsName;
        const std::shared_ptr<RoadDesignStandards> standards = LoadModelDesignStandards(m_view.Model(), standardsName);
        // The view model asks for the controller later, perhaps after the tool is gone, and then
        // gets null.
        QPointer<RoadDrawToolBase> weakTool = tool;
        m_viewModel = std::make_unique<RoadCreationViewModel>(
            standards, standardsName,
            [weakTool] { return weakTool ? weakTool->getDrawToolController() : nullptr; },
            settings ? settings->defaultProps() : Dom(), int(uiplatform::service::UIPlatform::GetUnitCulture()),
            rcsIsRamp(*tool));
        // The style row shows (and the picker preselects) what the tool draws
        // with: its most recent assembly or default, not only the settings'.
        if (const std::wstring style = tool->DrawStyle(); !style.empty())
            m_viewModel->setPropertyValue(RoadCreationViewModel::Style,
                                          Dom(QString::fromStdWString(style).toUtf8().toStdString()));
        // Function and speed lock once the road has its first point.
        QObject::connect(tool, &DesignGeometryDrawToolBase::actionStarted, m_context.get(), [this] {
            if (m_viewModel)
                m_viewModel->refreshEmptyRoad();
        });
        QObject::connect(tool, &DesignGeometryDrawToolBase::actionFinished, m_context.get(), [this] {
            if (m_viewModel)
                m_viewModel->refreshEmptyRoad();
            // Once an action ends the tool may have begun or stopped drawing on an existing road,
            // so the style row is checked again.
            showDrawnAssembly();
        });
        QObject::connect(tool, &DesignGeometryDrawToolBase::drawingInitialized, m_context.get(), [this] {
            if (m_viewModel)
                m_viewModel->refreshEmptyRoad();
            showDrawnAssembly();
        });
        // Catches up on a unit change that came while no view model existed, when onUnitsChanged
        // could do no more than set the flag.
        if (m_rebuildPanels)
            rebuildPanels();
    }
    // Runs for other tools too. selectPanels then leaves the previous collection in place, and
    // showPanels hands it this stack again, whose hasData is now false.
    selectPanels();
    showPanels();
    IActiveToolHelper::onActiveToolChanged();
}

void RoadCreationStack::onUnitsChanged()
{
    // Set before the test so that the rebuild is merely postponed when there is no view model;
    // otherwise rebuildPanels clears it again at once.
    m_rebuildPanels = true;
    if (m_viewModel) {
        rebuildPanels();
        m_viewModel->setUnitCulture(int(uiplatform::service::UIPlatform::GetUnitCulture()));
        selectPanels();
        showPanels();
    }
    IActiveToolHelper::onUnitsChanged();
}

void RoadCreationStack::rebuildPanels()
{
    // Connections recorded for the old rows are released before the build functions replace the
    // collections those rows belong to.
    releaseConnections();
    m_shownPanels = nullptr;
    buildComponentRoadPanels();
    buildManualStylePanels();
    buildRampPanels();
    placeCreationMethodPanel();
    m_rebuildPanels = false;
}

// Gives the creation method panel a sort key ahead of every configured shared panel. It does
// nothing without the stack feature or the component road panels, and runs after they are built
// because it looks the panel up there.
void RoadCreationStack::placeCreationMethodPanel()
{
    const auto feature = StackFeature::Get();
    if (!feature || !m_componentRoadPanels)
        return;
    // Worked out once and reused on later rebuilds. The early return above ensures that this first
    // run has a feature to read.
    static const std::string key = [&feature] {
        std::string smallest = uiplatform::stack::Stack::GenerateStackSortKeyBetween(std::string(), std::string());
        // Tells a real key from the generated fallback, so the first configured key replaces the
        // fallback even if it is larger. With keys "m", "h" and "t" in turn, smallest becomes "m",
        // then "h", and stays "h"; the result is generated below "h". Panels with no record or an
        // empty key are skipped.
        bool configured = false;
        for (int id = StackFeature::Advanced; id <= StackFeature::Contours; ++id)
            if (const auto* record = feature->getConfig().findPanelConfig(
                    StackFeature::GetPanelTag(static_cast<StackFeature::SharedPanelId>(id))))
                if (!record->stackSortKey.empty() && (!configured || record->stackSortKey < smallest)) {
                    smallest = record->stackSortKey;
                    configured = true;
                }
        return uiplatform::stack::Stack::GenerateStackSortKeyBetween(std::string(), smallest);
    }();
    const auto method = m_componentRoadPanels->getPanel("creationMethod");
    const auto shared = method ? method->sharedPanel() : nullptr;
    IPanelView* view = shared ? shared->getPanelView() : nullptr;
    // A sort key setting that already exists wins over the computed one.
    if (!view || view->panel().stackSortKeySettingExists())
        return;
    // The key goes both to the configuration and to the live panel, which already exists at this
    // point.
    feature->getConfig().setPanelSortKey("creationMethod", key);
    view->panel().setStackSortKey(key);
}

// Component based settings lead to the ramp or component road panels; anything else, missing
// settings included, leads to the manual style panels. A ramp without component based settings
// therefore gets the manual style panels but is still labelled a ramp.
void RoadCreationStack::selectPanels()
{
    RoadDrawToolBase* tool = currentRoadTool();
    if (!tool)
        return;
    const auto& settings = tool->Settings();
    const bool ramp = rcsIsRamp(*tool);
    if (settings && settings->componentBased())
        m_shownPanels = ramp ? m_rampPanels.get() : m_componentRoadPanels.get();
    else
        m_shownPanels = m_manualStylePanels.get();
    // Replaces the designator that onActiveToolChanged took from the class type, so this has to
    // run after it.
    if (ramp)
        m_assetType->setValue(Dom(rcsText("Ramp")));
    // Road and ramp panels share these callbacks, so the filter is set each time; otherwise a
    // ramp's filter would stay on for the next road.
    m_assemblyCallbacks->setStyleFilter(ramp ? "Ramp" : "");
}

void RoadCreationStack::showPanels()
{
    if (m_shownPanels)
        m_shownPanels->showPanelsAsync(*this, std::function<void()>());
}

// The row's lambdas hold a raw pointer to the callbacks, which must outlive the panel collection.
void RoadCreationStack::addStyleRow(PanelLayoutTemplatesCollection& panels, const char* caption,
                                    RoadLinkImageCallbacksBase& callbacks)
{
    auto type = panels.addPanel(int(StackFeature::Type));
    // The style's preview and name; the picture and the name open the picker.
    RoadLinkImageCallbacksBase* picker = &callbacks;
    const RowConfig::LinkImageAction open = [picker](const RowConfig& row) { picker->openPicker(row.value()); };
    auto row = RowConfig::PartLinkImage(
        RoadCreationViewModel::Style, std::string(), rcsText(caption),
        RowConfig::LinkImagePixmapFunction([picker](const RowConfig&, const std::string& value, std::string& text,
                                                    QPixmap& image, std::string& tooltip) {
            std::string style;
            picker->fillLinkImage(value, text, image, style);
            tooltip = style;
        }),
        // The picture looks and acts as editable only while the row is.
        open, open, false);
    type->add(row).onBind([this](const std::string&, IViewModelHelper&, const RowConfig* config) {
        if (!config)
            return;
        // Passes a picked style on to m_activeStyle, whose change handler gives it to the tool.
        // The row itself edits the view model's Style.
        config->value()->bindOneWay(m_activeStyle, false);
        recordConnection(config->value(), m_activeStyle.get());
    });
}

// Adds a number row with unit conversion and a range check. hasName names a flag that shows or
// hides the row; null means the row has no such flag and stays visible.
void RoadCreationStack::addUnitRow(PanelLayoutTemplate& panel, UnitType unitType, const char* name,
                                   const char* caption, const char* rangeName, const char* hasName)
{
    // Any number gets through the box, its sign included: the validator
    // below judges it against the view model's range and says which.
    auto row = RowConfig::TextfieldForUnitType(unitType, name, rcsText(caption), true);
    const std::string range = rangeName;
    // The range is looked up at validation time, because the view model is replaced with each road
    // tool while the panels stay. An empty value stands in when there is no model or no such
    // range.
    auto validator = RoadStackValidators::createRangeValidator(
        [this, range] { return m_viewModel && m_viewModel->getProperty(range) ? m_viewModel->getPropertyValue(range) : Dom(); },
        unitType);
    PropertyLayoutDescriptor& d = panel.add(row);
    d.addUnitConverters(unitType, Unit(49), Unit(49));
    d.addValidator(validator, true, true);
    if (hasName) {
        const std::string has = hasName;
        d.onShown([this, has](const std::string&, IViewModelHelper&, const RowConfig* config) {
            if (!config || !m_viewModel)
                return;
            const auto flag = m_viewModel->getProperty(has);
            if (!flag)
                return; // a missing flag leaves the row visible
            // The flag says the value exists while the row wants to know whether to hide, hence
            // the inversion: HasSpiralLength false gives hidden true.
            flag->bindOneWay(config->hidden(), true,
                             Platform::Properties::SimpleModificator::Create(
                                 [](const Dom& v) { return Dom(!v.asBool(false)); }));
            recordConnection(flag, config->hidden().get());
        });
    }
}

void RoadCreationStack::addAttributeRows(PanelLayoutTemplate& panel, bool withStartAngle)
{
    auto standards = RowConfig::Textfield(RoadCreationViewModel::DesignStandards, rcsText("Design Standards"));
    // Ignores the text in the row and judges the DesignStandardsLoaded flag instead, so the
    // message appears on the standards row. A missing view model or flag counts as loaded.
    auto loaded = Platform::Properties::SimpleValidator::Create(
        [this](const Dom&) {
            const auto p = m_viewModel ? m_viewModel->getProperty(RoadCreationViewModel::DesignStandardsLoaded)
                                       : nullptr;
            return !p || p->getValue().asBool(true);
        },
        rcsText("Cannot load design standards"), true);
    panel.add(standards).setEditable(false, true).addValidator(loaded, true, true);

    auto function = RowConfig::Dropdown(RoadCreationViewModel::RoadFunction, rcsText("Function"), false);
    panel.add(function).onBind([this](const std::string&, IViewModelHelper&, const RowConfig* config) {
        const auto items = m_viewModel ? m_viewModel->getProperty(RoadCreationViewModel::RoadFunctions) : nullptr;
        if (!config || !items)
            return;
        // The choices come from the view model of the active tool, so they are bound when the row
        // is bound and not fixed when the panel is built.
        items->bindOneWay(config->getProperty("items"), true);
        recordConnection(items, config->getProperty("items").get());
    });

    addUnitRow(panel, UT_Speed, RoadCreationViewModel::DesignSpeed, "Design Speed",
               RoadCreationViewModel::DesignSpeedRange, nullptr);
    addUnitRow(panel, UT_Length, RoadCreationViewModel::CurveRadius, "Curve Radius",
               RoadCreationViewModel::CurveRadiusRange, RoadCreationViewModel::HasCurveRadius);
    addUnitRow(panel, UT_Length, RoadCreationViewModel::SpiralLength, "Spiral Length",
               RoadCreationViewModel::SpiralLengthRange, RoadCreationViewModel::HasSpiralLength);
    if (withStartAngle)
        addUnitRow(panel, UT_Angle, RoadCreationViewModel::StartAngle, "Start Angle",
                   RoadCreationViewModel::StartAngleRange, RoadCreationViewModel::HasStartAngle);
}

// The one collection with a creation method panel, which placeCreationMethodPanel later finds by
// the same "creationMethod" id.
void RoadCreationStack::buildComponentRoadPanels()
{
    m_componentRoadPanels = std::make_shared<PanelLayoutTemplatesCollection>(m_stackClient);
    auto method = m_componentRoadPanels->addPanel("creationMethod", rcsText("Creation Method"), std::string());
    method->add(RowConfig::Generic(rcsCreationMethodRow, rcsText("Creation Method")));
    addStyleRow(*m_componentRoadPanels, "Assembly", *m_assemblyCallbacks);
    addAttributeRows(*m_componentRoadPanels->addPanel(int(StackFeature::Attributes)), false);
}

void RoadCreationStack::buildManualStylePanels()
{
    m_manualStylePanels = std::make_shared<PanelLayoutTemplatesCollection>(m_stackClient);
    addStyleRow(*m_manualStylePanels, "Manual Style", *m_styleCallbacks);
    addAttributeRows(*m_manualStylePanels->addPanel(int(StackFeature::Attributes)), false);
}

// Differs from the component road panels in two ways: no creation method, and a start angle row.
void RoadCreationStack::buildRampPanels()
{
    m_rampPanels = std::make_shared<PanelLayoutTemplatesCollection>(m_stackClient);
    addStyleRow(*m_rampPanels, "Assembly", *m_assemblyCallbacks);
    addAttributeRows(*m_rampPanels->addPanel(int(StackFeature::Attributes)), true);
}

std::shared_ptr<RoadDesignStandards> RoadCreationStack::LoadModelDesignStandards(const KvonModel* model,
                                                                                std::wstring& name)
{
    return DesignSpeedAdding::ModelDesignStandards(model, name);
}

void RoadCreationStack::onElementBasedChanged(const Dom& value)
{
    RoadDrawToolBase* tool = currentRoadTool();
    // The value may arrive as text or as a boolean; unreadable text counts as PI based.
    const bool elementBased = value.isString() ? StringUtils::String2Bool(value.asString(), false) : value.asBool();
    // The comparison stops an echo: the stack also writes the tool's own layout into the property,
    // and that must not set the layout again.
    if (tool && tool->isElementBasedLayout() != elementBased)
        tool->setUseElementBasedLayout(elementBased);
}

// Keeps the style row true to what is being drawn. While an existing road is drawn on, the row
// names that road's assembly; once that ends, it returns to the tool's style. Manual style tools
// are left alone.
void RoadCreationStack::showDrawnAssembly()
{
    RoadDrawToolBase* tool = currentRoadTool();
    const auto& settings = tool ? tool->Settings() : nullptr;
    if (!m_viewModel || !tool || !settings || !settings->componentBased())
        return;
    const auto controller = tool->getDrawToolController();
    const auto* featurizer = controller ? controller->featurizer() : nullptr;
    // A definition row of 0 or more together with a started drawing means an existing road is
    // being continued. With row -1, or before drawing starts, the tool's own style applies.
    const bool continues = featurizer && featurizer->definitionRow() >= 0 && tool->isDrawingStarted();
    std::wstring shown = tool->DrawStyle();
    if (continues) {
        // A road drawn on keeps its own assembly: name its catalogue style,
        // or say it is the road's own.
        std::wstring style;
        // The style stays empty if the id is invalid, the query finds no road or the value is
        // null; the row then shows "Customized Assembly".
        if (Database* db = featurizer->db(); db && featurizer->id().isValid()) {
            CityObject road(db, featurizer->id().classID);
            if (road.isValid() && road.queryID(featurizer->id().featureID)) {
                const fdo::Value value = road.get(CityFeature::_ManualStyle());
                // The value is read out before the query is closed.
                road.endQuery();
                if (!value.IsNull())
                    style = QString::fromStdString(value.AsUtf8()).toStdWString();
            }
        }
        const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
        shown = styles && !style.empty() ? ComponentModel::AssemblyStyle::CatalogueStyleOfAssembly(style, *styles)
                                         : std::wstring();
        if (shown.empty())
            shown = QCoreApplication::translate("kvon::RoadCreationStack", "Customized Assembly").toStdWString();
    } else if (!m_showingRoadAssembly) {
        // The row was not showing a road's assembly, so there is nothing to put back and the
        // user's pick stays.
        return;
    }
    // What the row shows here is not the tool's choice: new roads keep the tool's assembly.
    m_showingRoadAssembly = continues;
    // Setting Style travels through the row's binding to onActiveStyleChanged, which would make
    // the road's assembly the tool's choice. The flag blocks that, and restoring its earlier value
    // keeps nested calls correct.
    const bool was = m_ignoreStyleChange;
    m_ignoreStyleChange = true;
    m_viewModel->setPropertyValue(RoadCreationViewModel::Style, Dom(QString::fromStdWString(shown).toUtf8().toStdString()));
    m_ignoreStyleChange = was;
}

void RoadCreationStack::onActiveStyleChanged(const Dom& value)
{
    RoadDrawToolBase* tool = currentRoadTool();
    // Ignores a change when the current tool is not the one this binding was made for, or when
    // showDrawnAssembly is merely updating the display.
    if (!tool || tool != m_styleTool || m_ignoreStyleChange)
        return;
    const bool wasEditable = tool->isDrawStyleEditable();
    tool->setDrawStyleEditable(true);
    try {
        tool->SetDrawStyle(QString::fromStdString(value.asString()).toStdWString().c_str());
    } catch (...) {
        // The earlier editable state is put back on failure as well, so an exception does not
        // leave the tool's style unlocked.
        tool->setDrawStyleEditable(wasEditable);
        throw;
    }
    tool->setDrawStyleEditable(wasEditable);
}

} // namespace kvon
