#include "RoadSelectionSetHelper.h"

#include "MultipleRoadViewModelHelper.h"
#include "RoadStackValidators.h"
#include "RoadViewModelHelper.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Widgets/ToolTipEditor.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Sublayers.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_Platform/MainThread.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleModificator.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadAttributesViewModel.h>
#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/ListSection.h>
#include <UIPlatform/API/ListSectionRow.h>
#include <UIPlatform/API/SharedPanels/IPanelView.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>
#include <UIPlatform/API/Row.h>

#include <QCoreApplication>
#include <QStringList>

namespace kvon {

using AppLayer::InteractionContext;
using Platform::Properties::Property;
using RoadViewModels::RoadAttributesViewModel;

namespace {

using VM = RoadAttributesViewModel;

InteractionContext* rsshContext()
{
    return InteractionContext::GetInteractionContext();
}

struct RsshEditModeEntry {
    const char* mode;
    const char* text;
    const char* tooltip;
    const char* icon;
    bool selected;
};

const RsshEditModeEntry kRsshEditModes[] = {
    {VM::GeometryMode, "Geometry", "Edit the road centerline geometry", "path_distance", true},
    {VM::StyleMode, "Road Style", "Edit the road style zones", "component_road", false},
    {VM::LanesForwardMode, "Lanes Forward", "Edit the forward lane zones", "traffic_junction", false},
    {VM::LanesBackwardMode, "Lanes Backward", "Edit the backward lane zones", "traffic_junction", false},
    {VM::GradingMode, "Grading", "Edit the roadside grading", "horizontal_optimization", false},
};

} // namespace

RoadSelectionSetHelper::RoadSelectionSetHelper(KvonDocument& document, int stackClientPriority)
    : SimpleSelectionSetHelper(document, false)
{
    if (auto feature = StackFeature::Get())
        m_stackClient = feature->registerStackClient(stackClientPriority);
    m_allSections = std::make_shared<PanelLayoutTemplatesCollection>(m_stackClient);
    m_shownSections = std::make_shared<PanelLayoutTemplatesCollection>(m_stackClient);
    m_roadViewModelHelper = std::make_unique<RoadViewModelHelper>(&document);
    m_multipleRoadViewModelHelper = std::make_shared<MultipleRoadViewModelHelper>(&document);
    connectSignals();
}

RoadSelectionSetHelper::~RoadSelectionSetHelper()
{
    signals::disconnect_all(m_connections);
    for (const auto& watched : m_watched)
        if (const auto p = watched.lock())
            p->unbind(this);
    if (m_stackClient) {
        m_stackClient->resetMultiSelectModelFactory();
        if (auto feature = StackFeature::Get())
            feature->unregisterStackClient(m_stackClient);
    }
    m_roadViewModelHelper.reset();
    m_multipleRoadViewModelHelper.reset();
    m_allSections.reset();
    m_shownSections.reset();
}

std::string RoadSelectionSetHelper::Tr(const char* text)
{
    return QCoreApplication::translate("kvon::RoadSelectionSetHelper", text).toUtf8().toStdString();
}

int RoadSelectionSetHelper::editModeFromName(const std::string& name)
{
    if (name == VM::GradingMode)
        return 1;
    if (name == VM::StyleMode)
        return 2;
    if (name == VM::LanesForwardMode)
        return 3;
    if (name == VM::LanesBackwardMode)
        return 4;
    return 0;
}

std::string RoadSelectionSetHelper::editModeName(int mode)
{
    switch (mode) {
    case 1: return VM::GradingMode;
    case 2: return VM::StyleMode;
    case 3: return VM::LanesForwardMode;
    case 4: return VM::LanesBackwardMode;
    default: return VM::GeometryMode;
    }
}

void RoadSelectionSetHelper::connectSignals()
{
    buildSections();
    InteractionContext* context = rsshContext();
    if (context)
        m_connections += context->FacetChanged.connect([this](InteractionContext::eFacet, bool) { refreshPanels(); });
    m_connections += m_roadViewModelHelper->sectionsChanged.connect([this] {
        if (auto* vm = m_roadViewModelHelper->viewModel())
            updateDesignSpeedRows(vm->isComponentRoad());
        refreshPanels();
    });
    m_connections += modelChanged.connect([this](bool) {
        updateMultiSelectFactory();
        refreshPanels();
    });
    m_connections += unitsChanged.connect([this] { rebuild(); });
    if (context)
        QObject::connect(context, SIGNAL(componentRoadSubSelectionChanged()), this, SLOT(onSelectionChanged()),
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    m_connections += m_roadViewModelHelper->propertiesRefreshed.connect([this] { refreshCurveMarkers(); });
}

void RoadSelectionSetHelper::onSelectionChanged()
{
    KvonDocument* doc = document();
    InteractionContext* context = rsshContext();
    ClassFeatureID selected;
    if (doc)
        doc->GetSingleSelectedFeature(selected);
    const Database* db = doc && doc->Model() ? doc->Model()->Db() : nullptr;
    RoadViewModelHelper& helper = *m_roadViewModelHelper;
    RoadAttributesViewModel* vm = helper.viewModel();
    // The view selects a design road by its road row, which names its
    // definition; the road model is the definition's.
    const ClassFeatureID picked = selected;
    if (db && selected.isValid() && db->GetClassType(selected.classID) == ClassType_Road)
        selected = ConstraintUtils::getConstrainedDefIDFromRoadID(db, selected);
    if (selected.classID == -1 || selected.featureID == -1 || !db
        || db->GetClassType(selected.classID) != ClassType_ConstrainedDefinition
        || (context && context->isRoadComponentSubSelected())) {
        helper.clear();
    } else if (context) {
        const bool zoneChanged = vm && context->getZoneSelectionIndex() != vm->getZoneIndex();
        if (!context->isRoadGradingSubSelected()) {
            if (!vm || vm->featureId() != selected)
                helper.bindRoad(selected);
            else if (zoneChanged)
                helper.setRoadSideGrading(false);
        } else if (!vm || zoneChanged) {
            context->fireRoadGradingSelected(true);
            if (!vm)
                helper.bindRoad(selected);
            helper.setRoadSideGrading(true);
        }
    }
    // Whatever is selected now, property interfaces of a road that is not
    // the active one go (nothing selected included).
    if (context && !context->isActiveRoadModel(selected) && !context->isActiveRoadModel(picked))
        context->clearUiComponentManagers();
    if (auto* bound = helper.viewModel())
        updateDesignSpeedRows(bound->isComponentRoad());
    ISelectionSetHelper::onSelectionChanged();
}

void RoadSelectionSetHelper::onFeaturesChanged(kvon::ClassID)
{
    if (m_roadViewModelHelper->viewModel()) {
        m_roadViewModelHelper->refreshRoad();
        refreshPanels();
    }
}

void RoadSelectionSetHelper::onFeatureChanged(kvon::ClassID, qint64) {}

void RoadSelectionSetHelper::setRowEditable(const std::string& tag, const char* key, bool editable)
{
    const auto section = m_allSections->getPanel(tag);
    const auto row = section ? section->getProperty(key) : nullptr;
    if (row)
        row->setEditable(editable, true);
}

void RoadSelectionSetHelper::refreshPanels()
{
    if (const auto editMode = m_allSections->getPanel("editMode")) {
        const auto shared = editMode->sharedPanel();
        if (IPanelView* view = shared ? shared->getPanelView() : nullptr)
            view->panel().setEnabled(m_roadViewModelHelper->editable()->getValue().asBool(false));
    }
    if (RoadAttributesViewModel* vm = m_roadViewModelHelper->viewModel()) {
        const std::string attributes = StackFeature::GetPanelTag(StackFeature::Attributes);
        setRowEditable("superelevInput", VM::SuperPercentTanRunoff, vm->isTangentRunoffPropertyEditable());
        setRowEditable("superelevInput", VM::SuperPercentSpiRunoff, vm->isSpiralRunoffPropertyEditable());
        setRowEditable("curveGeometry", VM::ElementRadius, vm->isElementPropertyEditable(VM::ElementRadius));
        for (const char* key : {VM::SpiralInLength, VM::SpiralInAValue})
            setRowEditable("spiralInGeometry", key, vm->isElementPropertyEditable(key));
        for (const char* key : {VM::SpiralOutLength, VM::SpiralOutAValue})
            setRowEditable("spiralOutGeometry", key, vm->isElementPropertyEditable(key));
        setRowEditable(attributes, VM::DesignSpeed, vm->isDesignSpeedPropertyEditable());
        setRowEditable(attributes, VM::SuperElevation, vm->isSuperElevationPropertyEditable());
        setRowEditable("roadSideGrading", VM::GradingCutSlope, !vm->isGradingTransition());
        setRowEditable("roadSideGrading", VM::GradingFillSlope, !vm->isGradingTransition());
    }
    collectShownPanels();
    m_shownSections->showPanelsAsync(*m_roadViewModelHelper, {});
}

void RoadSelectionSetHelper::collectShownPanels()
{
    m_shownSections->clearPanels();
    for (const std::string& tag : shownPanelTags())
        if (const auto section = m_allSections->getPanel(tag))
            m_shownSections->addPanel(section);
}

bool RoadSelectionSetHelper::sublayersDesigned() const
{
    if (!FeatureToggles::isEnabled<FeatureToggles::Flowgram>(0))
        return false;
    KvonDocument* doc = document();
    KvonModel* model = doc ? doc->Model() : nullptr;
    return model && Sublayers::IsSublayersDesignEnabled(model->Db());
}

std::vector<std::string> RoadSelectionSetHelper::shownPanelTags() const
{
    static const char* const own[] = {
        "editMode",   nullptr,        nullptr,          "superelevInput", "superelevInput2", "superelevOutput",
        "lineGeometryPanelTag", "curveGeometry", "advancedCurveGeometry", "spiralGeometry", "spiralInGeometry",
        "spiralOutGeometry", "material", "grading", "roadSideGrading", "gradingBenching", "retainingWall",
        nullptr,      nullptr,        nullptr,          "style",          "lanesForward",    "lanesBackward",
    };
    std::vector<std::string> tags;
    for (const int code : m_roadViewModelHelper->sectionCodes()) {
        switch (code) {
        case 1: tags.push_back(StackFeature::GetPanelTag(StackFeature::Attributes)); break;
        case 2: tags.push_back(StackFeature::GetPanelTag(StackFeature::Geometry)); break;
        case 17: tags.push_back(StackFeature::GetPanelTag(StackFeature::Lifespan)); break;
        case 18: tags.push_back(StackFeature::GetPanelTag(StackFeature::Advanced)); break;
        case 19: tags.push_back(StackFeature::GetPanelTag(StackFeature::Description)); break;
        case 23:
            if (sublayersDesigned())
                tags.push_back("Sublayers");
            break;
        default:
            if (code >= 0 && code < int(sizeof own / sizeof own[0]) && own[code])
                tags.push_back(own[code]);
        }
    }
    return tags;
}

void RoadSelectionSetHelper::updateDesignSpeedRows(bool componentRoad)
{
    if (!m_attributesTemplate)
        return;
    if (m_superelevationToggle)
        m_attributesTemplate->removeProperty(m_superelevationToggle);
    if (m_laneMarkingToggle)
        m_attributesTemplate->removeProperty(m_laneMarkingToggle);
    if (componentRoad) {
        if (m_superelevationToggle)
            m_attributesTemplate->add(m_superelevationToggle);
        if (m_laneMarkingToggle)
            m_attributesTemplate->add(m_laneMarkingToggle);
    }
    RoadAttributesViewModel* vm = m_roadViewModelHelper->viewModel();
    if (!vm)
        return;
    const auto& rows = m_attributesTemplate->properties();
    if (m_designSpeedRowIndex < rows.size())
        m_attributesTemplate->removeProperty(rows[m_designSpeedRowIndex]);
    if (vm->isDesignSpeedPropertyEditable()) {
        m_attributesTemplate->insert(m_designSpeedRow, unsigned(m_designSpeedRowIndex))
            .addUnitConverters(UT_Speed, Unit(49), Unit(49))
            .addValidator(RoadStackValidators::createDesignSpeedValidator(*m_roadViewModelHelper), true, true)
            .setToolTip(Tr("Design speed of the road"))
            .setEditable(false, true);
    } else {
        m_attributesTemplate->insert(m_designSpeedRangeRow, unsigned(m_designSpeedRowIndex))
            .addFormatter(Platform::Properties::SimpleModificator::Create(
                [](const Dom& v) { return RoadStackValidators::formatDesignSpeedRange(v); }))
            .setToolTip(Tr("Range of design speed for the road"))
            .setEditable(false, true);
    }
}

void RoadSelectionSetHelper::updateMultiSelectFactory()
{
    if (!m_stackClient)
        return;
    if (m_multipleRoadViewModelHelper->hasData()) {
        std::weak_ptr<MultipleRoadViewModelHelper> weak = m_multipleRoadViewModelHelper;
        m_stackClient->setMultiSelectModelFactory([weak]() -> std::shared_ptr<IViewModelHelper> { return weak.lock(); });
    } else {
        m_stackClient->resetMultiSelectModelFactory();
    }
}

void RoadSelectionSetHelper::rebuild()
{
    // Runs inside one of the connections: they stop without waiting.
    signals::disconnect_all(m_connections, false);
    m_roadViewModelHelper->releaseConnections();
    for (const auto& watched : m_watched)
        if (const auto p = watched.lock())
            p->unbind(this);
    m_watched.clear();
    m_gradingRowsFixedSlope.clear();
    m_gradingRowsFixedWidth.clear();
    m_attributesTemplate.reset();
    m_superelevationToggle.reset();
    m_laneMarkingToggle.reset();
    m_designSpeedRow.reset();
    m_designSpeedRangeRow.reset();
    m_allSections->clearPanels();
    m_shownSections->clearPanels();
    connectSignals();
    if (auto* vm = m_roadViewModelHelper->viewModel())
        updateDesignSpeedRows(vm->isComponentRoad());
    refreshPanels();
}

void RoadSelectionSetHelper::switchEditMode(const std::string& modeName)
{
    InteractionContext* context = rsshContext();
    const int mode = editModeFromName(modeName);
    if (context && mode != int(context->getEditMode()))
        context->setEditMode(InteractionContext::eEditMode(mode));
}

void RoadSelectionSetHelper::refreshCurveMarkers()
{
    for (const char* tag : {"curveGeometry", "spiralInGeometry", "spiralOutGeometry"}) {
        const auto section = m_allSections->getPanel(tag);
        const auto shared = section ? section->sharedPanel() : nullptr;
        if (IPanelView* view = shared ? shared->getPanelView() : nullptr)
            view->panel().evaluateAllMarkers(false);
    }
}

// ------------------------------------------------------------ row callbacks

std::shared_ptr<uiplatform::panel::Row> RoadSelectionSetHelper::createEditModeRow(const RowConfig& row)
{
    auto list = std::make_shared<uiplatform::listsection::ListSection>(std::string(), false, VM::EditMode,
                                                                        L"road/RoadEditModeRow.qss");
    std::weak_ptr<RoadSelectionSetHelper> weak = weak_from_this();
    for (const RsshEditModeEntry& entry : kRsshEditModes) {
        auto button = std::make_shared<uiplatform::controls::LabeledIconButton>(
            Tr(entry.text), Tr(entry.tooltip), entry.icon, false, entry.mode,
            L"road/RoadEditModeLabeledIconButton.qss");
        const std::string mode = entry.mode;
        button->clicked.connect([weak, mode] {
            if (const auto helper = weak.lock())
                helper->switchEditMode(mode);
        });
        button->setDistributed(false);
        if (const auto selected = button->getProperty("selected"))
            selected->bindOneWay(row.selected(), true);
        button->setSelected(entry.selected);
        button->setLabelClickable(true);
        list->addAsRow(button, std::wstring());
    }
    return row.createRow(list);
}

void RoadSelectionSetHelper::bindEditModeRow(const std::string&, IViewModelHelper&, const RowConfig* row)
{
    if (!row)
        return;
    std::weak_ptr<RoadSelectionSetHelper> weak = weak_from_this();
    std::weak_ptr<const RowConfig> weakRow = row->shared_from_this();
    MainThread::InvokeAsync([weak, weakRow] {
        const auto helper = weak.lock();
        const auto config = weakRow.lock();
        if (helper && config)
            helper->updateEditModeRow(*config);
    }, MainThread::Low);
}

void RoadSelectionSetHelper::updateEditModeRow(const RowConfig& row)
{
    InteractionContext* context = rsshContext();
    RoadAttributesViewModel* vm = m_roadViewModelHelper->viewModel();
    if (!context || !vm)
        return;
    const std::string current = editModeName(int(context->getEditMode()));
    const bool component = vm->isComponentRoad();
    const auto& built = row.row();
    const auto list = built ? std::dynamic_pointer_cast<uiplatform::widget::ContainerWidget>(built->getLastChild()) : nullptr;
    if (!list)
        return;
    for (const auto& child : list->getChildren()) {
        auto listRow = std::dynamic_pointer_cast<uiplatform::listsection::ListSectionRow>(child);
        auto button = listRow ? std::dynamic_pointer_cast<uiplatform::controls::LabeledIconButton>(
                                    listRow->getLastChild())
                              : nullptr;
        if (!button)
            continue;
        const std::string name = button->getName();
        button->setSelected(name == current);
        if (name == VM::StyleMode || name == VM::LanesForwardMode || name == VM::LanesBackwardMode)
            listRow->setVisible(!component);
    }
}

void RoadSelectionSetHelper::onGradingMethodChanged(const Property*, const Dom& value)
{
    const std::string text = value.isString() ? value.asString() : std::string();
    if (text == m_gradingMethodText)
        return;
    m_gradingMethodText = text;
    std::weak_ptr<RoadSelectionSetHelper> weak = weak_from_this();
    MainThread::InvokeAsync([weak, text] {
        if (const auto helper = weak.lock())
            helper->relayoutGradingPanel(text);
    }, MainThread::Low);
}

void RoadSelectionSetHelper::relayoutGradingPanel(const std::string& methodText)
{
    const auto grading = m_allSections->getPanel("grading");
    if (!grading)
        return;
    grading->clearProperties();
    const auto& rows = methodText == VM::GradingMethodSlope ? m_gradingRowsFixedSlope : m_gradingRowsFixedWidth;
    for (const auto& row : rows)
        if (row)
            grading->add(row);
    collectShownPanels();
    m_shownSections->showPanelsAsync(*m_roadViewModelHelper, {});
}

void RoadSelectionSetHelper::onMaterialChanging(const Property*, const Dom& value, bool* veto)
{
    const auto wrapped = m_roadViewModelHelper->getProperty(VM::GradingCutMaterial, std::string());
    const auto property = wrapped ? wrapped->value() : nullptr;
    RoadAttributesViewModel* vm = m_roadViewModelHelper->viewModel();
    if (!property || property->getValue() == value || !vm || vm->m_confirmingMaterial
        || !m_roadViewModelHelper->affectsAllGradingZones(*property))
        return;
    uiplatform::ModalMessageBox box(
        QCoreApplication::translate("QObject", "This action will change the material for all grading zones. How would "
                                               "you like to proceed?")
            .toUtf8()
            .toStdString(),
        0x1 | 0x10, true);
    box.setButtonText(0x1, QCoreApplication::translate("QObject", "Change material").toUtf8().toStdString());
    box.setButtonText(0x10, QCoreApplication::translate("QObject", "Cancel").toUtf8().toStdString());
    if (int(box.show()) != 0x1 && veto)
        *veto = true;
}

void RoadSelectionSetHelper::editTooltip(const RowConfig& row)
{
    QStringList names, displayNames;
    KvonDocument* doc = document();
    RoadAttributesViewModel* vm = m_roadViewModelHelper->viewModel();
    KvonModel* model = doc ? doc->Model() : nullptr;
    if (model && vm && model->Db())
        model->ColumnIntersection(
            {QString::fromStdWString(model->Db()->GetDBClassName(vm->featureId().classID))}, names, displayNames);
    ToolTipEditor editor(names, displayNames, nullptr, false, Unit(49));
    editor.setText(QString::fromStdString(row.value()->getValue().asString()));
    if (editor.exec() == 1)
        row.value()->setValue(Dom(editor.getText().toUtf8().toStdString()));
}

} // namespace kvon
