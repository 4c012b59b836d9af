/*
 * Lays out a new bridge or tunnel along a road in two steps, the start station and then the end
 * station or a length. Clicks and typed values meet in typeStartStation and typeEndStation, which
 * pass the station to the controller, ask the validators and show a tip on refusal. The controller
 * holds both stations and whether the start has been taken, and that flag decides what the next
 * station means. The tool is the controller's view: the callbacks at the end store the validators
 * and refresh the tool bar. An accepted end station is committed at once, with no further
 * confirmation.
 */
#include "StructureCreatorTool.h"
#include "StructureProposalGizmo.h"

#include <BridgeStructure/editors/StationRefusals.h>
#include <BridgeStructure/editors/StructureStationGeometryDetailsProvider.h>
#include "StructureUndoStep.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/PickerModalLoop.h>
#include <Framework/Tools/DrawTools/DisplayStationEdit.h>

#include <Oriv_CoreAPI/UserNotification.h>
#include <Oriv_Data/Database.h>
#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace kvon {

namespace {

const char* const kCreatorContext = "kvon::StructureCreatorTool";

QString creatorText(const char* text)
{
    return QCoreApplication::translate(kCreatorContext, text);
}

// Whatever is not a tunnel becomes a bridge, and the bridge style matters only there.
std::unique_ptr<StructureStationCreatorController> makeCreator(int64_t context, const ClassFeatureID& road,
                                                               ModelCore::FeatureType type, const BridgeStyle* style)
{
    if (type == ModelCore::FeatureType_Tunnel)
        return std::make_unique<TunnelCreatorController>(context, road);
    return std::make_unique<BridgeCreatorController>(context, road, style);
}

} // namespace

// The type is narrowed to tunnel or bridge before anything uses it. makeCreator reads m_type, so
// m_type has to be initialised before m_controller, which the declaration order in the class
// decides.
StructureCreatorTool::StructureCreatorTool(KvonDocument* document, const ClassFeatureID& road,
                                           ModelCore::FeatureType type, const BridgeStyle* bridgeStyle,
                                           const StreetStyle* streetStyle)
    : ConstrainedRoadStationPickerTool(road.featureID, pickStationTip(), true, nullptr, nullptr),
      m_document(document),
      m_road(road),
      m_type(type == ModelCore::FeatureType_Tunnel ? type : ModelCore::FeatureType_Bridge),
      m_controller(makeCreator(document ? document->sessionHandler() : 0, road, m_type, bridgeStyle))
{
    m_controller->initializeRoadStyle(streetStyle);
    m_controller->initialize(this);
}

// Both steps run in the destructor's body, while the tool's other members still exist. Left to
// member destruction, the moment the controller goes would depend on declaration order.
StructureCreatorTool::~StructureCreatorTool()
{
    removeToolBar();
    // The controller detaches the validators it handed over.
    m_controller.reset();
}

bool StructureCreatorTool::isSetUp() const
{
    return m_controller->isSetUp();
}

QString StructureCreatorTool::pickStationTip()
{
    return creatorText("Pick a station on the road");
}

QString StructureCreatorTool::occupiedTip()
{
    return creatorText("A bridge or tunnel already lies here");
}

QString StructureCreatorTool::noLengthTip(ModelCore::FeatureType type)
{
    return type == ModelCore::FeatureType_Tunnel ? creatorText("The tunnel needs a length")
                                                 : creatorText("The bridge needs a length");
}

QString StructureCreatorTool::undoText() const
{
    return m_type == ModelCore::FeatureType_Tunnel ? creatorText("New tunnel") : creatorText("New bridge");
}

void StructureCreatorTool::tip(const QString& text) const
{
    structure_steps::tip(kCreatorContext, text);
}

void StructureCreatorTool::showCursorLabel(QMouseEvent* event)
{
    QLabel* label = helpLabel();
    if (!label || !onRoad())
        return;
    const double s = m_currentStationMeters;
    const bool start = !m_controller->getStartStationProvided();
    // Only asks whether the station would do; the controller's stored stations are left alone
    // while the mouse moves. Before the start is taken the station is tested alone, afterwards as
    // a pair with the start.
    const bool valid =
        start ? m_controller->validateStartStation(s) : m_controller->validateStations(m_controller->getStartStation(), s);
    const QString station = PropertyFormatStringUtils::getConvertedAndFormattedStation(s, false, false);
    ShowPickPrompt(label, (start ? creatorText("Start station %1") : creatorText("End station %1")).arg(station),
                   promptSize());
    label->setStyleSheet(valid ? QStringLiteral("color: #1b9e3e;") : QStringLiteral("color: #d0312d;"));
    // Puts the label's lower edge at the cursor: with y at 200 and a height of 30 its top lies at
    // 170.
    label->move(event->x(), event->y() - label->height());
}

// m_preview can outlive its gizmo, so the pointer is first looked up in the tool's gizmo list and
// dereferenced only if it is found there.
StructureProposalGizmo* StructureCreatorTool::proposalPreview() const
{
    const std::vector<Gizmo*> gizmos = AllGizmos();
    const bool there = m_preview && std::find(gizmos.begin(), gizmos.end(), m_preview) != gizmos.end();
    return there && !m_preview->getShapes().empty() ? m_preview : nullptr;
}

void StructureCreatorTool::showProposal(double station)
{
    // Gone with the view it was drawn in.
    const std::vector<Gizmo*> gizmos = AllGizmos();
    if (std::find(gizmos.begin(), gizmos.end(), m_preview) == gizmos.end())
        m_preview = nullptr;
    // Without a start there is nothing to stretch from; a preview already made is emptied but kept
    // for later.
    if (!m_controller->getStartStationProvided() || !canvas()) {
        if (m_preview)
            m_preview->clear();
        return;
    }
    if (!m_preview) {
        // The gizmo is created late, on the first call after the start is taken, because its frame
        // is placed at the start's point. If the road gives no point there, no preview is made and
        // the next mouse move tries again.
        const StructureGeometryPointDetail start =
            m_stations ? m_stations->pointDetail(m_controller->getStartStation()) : StructureGeometryPointDetail();
        if (start.isEmpty())
            return;
        const Vec3d at = start.point();
        // Its shapes are kept near the frame's origin: at the start.
        if (!localEditCSInitialized())
            InitCoordinateSystems(BBox2d(Vec2d(at.x - 1.0, at.y - 1.0), Vec2d(at.x + 1.0, at.y + 1.0)));
        // Asked a second time because the initialisation above may not have succeeded.
        if (!localEditCSInitialized())
            return;
        m_preview = new StructureProposalGizmo(this, m_stations);
        addGizmo(m_preview);
        m_preview->Show();
    }
    m_preview->setStretch(m_controller->getStartStation(), station);
    if (KvonView* view = View())
        view->postUpdate();
}

// The base class goes first, as the label and the preview below read the road state and station
// that belong to this mouse position.
bool StructureCreatorTool::OnMousePosition(QMouseEvent* event)
{
    const bool handled = ConstrainedRoadStationPickerTool::OnMousePosition(event);
    // showCursorLabel returns early off the road, so without this reset the label would keep the
    // green or red of the last station.
    if (QLabel* label = helpLabel(); label && !onRoad())
        label->setStyleSheet(QString());
    showCursorLabel(event);
    if (onRoad())
        showProposal(m_currentStationMeters);
    return handled;
}

bool StructureCreatorTool::OnMouseButtonUp(QMouseEvent* event)
{
    // A drag moved the camera; only a left click picks.
    if (mouseMoved() || event->button() != Qt::LeftButton) {
        resetPressState();
        // Names NavToolBase directly, which passes over the station picker's own release handling
        // for drags and other buttons.
        return NavToolBase::OnMouseButtonUp(event);
    }
    resetPressState();
    if (!onRoad()) {
        tip(pickStationTip());
        return true;
    }
    // The station the cursor label showed, read off the road under it.
    pickStation(m_currentStationMeters);
    return true;
}

// The same click or typed number is the start until one has been accepted, and the end after that.
bool StructureCreatorTool::pickStation(double station)
{
    if (!m_controller->getStartStationProvided())
        return typeStartStation(station);
    return typeEndStation(station);
}

// The station is given to the controller before it is validated, but counts as the start only
// after setStartStationProvided. A refused one is simply replaced by the next try.
bool StructureCreatorTool::typeStartStation(double station)
{
    if (m_controller->getStartStationProvided())
        return false;
    m_controller->updateStartStation(station);
    if (!m_startValidator || !m_startValidator->validate(station)) {
        // Picks the tip by cause. On a road from 0 to 500, station 620 gets the road's range,
        // while a refused 300 is on the road and so gets the tip that something already lies
        // there.
        if (!m_startValidator || onRoadStation(station))
            tip(occupiedTip());
        else
            tip(QString::fromStdString(station_refusals::offRoad(station, m_startValidator->minimum(),
                                                                 m_startValidator->maximum())));
        return false;
    }
    m_controller->setStartStationProvided();
    return true;
}

bool StructureCreatorTool::typeEndStation(double station)
{
    if (!m_controller->getStartStationProvided())
        return false;
    // Past the road's end the controller would take the end itself.
    if (m_startValidator && !onRoadStation(station)) {
        tip(QString::fromStdString(
            station_refusals::offRoad(station, m_startValidator->minimum(), m_startValidator->maximum())));
        return false;
    }
    m_controller->updateEndStation(station);
    if (!m_proposal || !m_proposal->isComplete()) {
        // Compares the stations the controller holds. A start and end both at 120 give length 0
        // and the tip about a missing length; any other incomplete proposal is reported as
        // occupied.
        const bool noLength = std::abs(m_controller->getEndStation() - m_controller->getStartStation()) < 1e-9;
        tip(noLength ? noLengthTip(m_type) : occupiedTip());
        return false;
    }
    return commitProposal();
}

// Measures upwards from the start: with a start of 120, a length of 50 becomes end station 170 and
// goes through typeEndStation like a click. Zero, negative and NaN lengths are refused, as is an
// end off the road.
bool StructureCreatorTool::typeLength(double length)
{
    if (!m_controller->getStartStationProvided())
        return false;
    const double start = m_controller->getStartStation();
    if (!std::isfinite(length) || !(length > 0.0) || (m_startValidator && !onRoadStation(start + length))) {
        // Without a validator the road's end is unknown, and the start stands in for it in the
        // tip.
        const double roadEnd = m_startValidator ? m_startValidator->maximum() : start;
        tip(QString::fromStdString(station_refusals::length(m_type, length, start, roadEnd)));
        return false;
    }
    return typeEndStation(start + length);
}

// Both road ends count as on the road. The answer is also false when there is no validator, so
// callers that want to skip the check in that case test m_startValidator themselves.
bool StructureCreatorTool::onRoadStation(double station) const
{
    return m_startValidator && std::isfinite(station) && station >= m_startValidator->minimum()
           && station <= m_startValidator->maximum();
}

bool StructureCreatorTool::commitProposal()
{
    KvonDocument* doc = m_document.data();
    if (!doc || !m_proposal)
        return false;
    const ClassFeatureID created = m_proposal->commit();
    if (!created.isValid() || created.featureID == -1) {
        KVON_LOG(Log::Warning, L"The structure could not be laid out between the stations picked");
        tip(occupiedTip());
        return false;
    }
    // Stored before the signals, so a slot can already read it.
    m_created = created;
    std::set<short> classes;
    m_proposal->getAffectedClassIds(classes);
    structure_steps::finish(doc, undoText(), created, BBox2d(), classes);
    Q_EMIT structureCreated(created);
    // Sent last: a slot may end the tool, and no member is touched after it.
    Q_EMIT actionFinished(this);
    return true;
}

void StructureCreatorTool::attachView(IView* view)
{
    // The base must attach first, since createToolBar gives up when View() is null.
    ConstrainedRoadStationPickerTool::attachView(view);
    createToolBar();
}

void StructureCreatorTool::detachView()
{
    removeToolBar();
    ConstrainedRoadStationPickerTool::detachView();
}

void StructureCreatorTool::createToolBar()
{
    KvonView* view = View();
    // Attaching again while a bar exists keeps that bar.
    if (m_toolBar || !view)
        return;
    KvonApplication* app = KvonApplication::Instance();
    m_toolBar = new MiniToolBar(app ? app->MainWindow() : nullptr, view, QString());
    m_toolBar->setObjectName(QStringLiteral("StructureCreatorMTB"));
    m_toolBar->init(app ? app->UserSettings() : nullptr);
    m_stationLabel = m_toolBar->addLabel(creatorText("Start station:"));
    // One field serves both stations; startStationProvidedChanged renames its label when the start
    // is taken.
    m_stationEdit = NewDisplayStationEdit(true);
    m_toolBar->addEdit(m_stationEdit);
    m_toolBar->addLabel(creatorText("Length:"));
    m_lengthEdit = NewDisplayLengthEdit(QStringLiteral("Length"), UT_Length, false);
    // A length means nothing before there is a start; startStationProvidedChanged enables the
    // field.
    m_lengthEdit->setEnabled(false);
    m_toolBar->addEdit(m_lengthEdit);
    // Return takes a typed value; a focus leaving the field takes nothing.
    connect(m_stationEdit, &QLineEdit::returnPressed, this, &StructureCreatorTool::onStationTyped);
    connect(m_lengthEdit, &QLineEdit::returnPressed, this, &StructureCreatorTool::onLengthTyped);
    m_stationEdit->installEventFilter(this);
    m_lengthEdit->installEventFilter(this);
    m_stationEdit->setValue(m_controller->getStartStation());
    m_toolBar->show();
    // The bar is the command's input: typed keys go to its start station,
    // not to the view under it (Ctrl+A there selected the whole model).
    m_toolBar->focus(true);
}

void StructureCreatorTool::removeToolBar()
{
    // The fields must not reach the filter while they are destroyed.
    for (QObject* field : {static_cast<QObject*>(m_stationEdit.data()), static_cast<QObject*>(m_lengthEdit.data())})
        if (field)
            field->removeEventFilter(this);
    // Deleting a null pointer does nothing, so the destructor may call this again after
    // detachView.
    delete m_toolBar.data();
}

bool StructureCreatorTool::eventFilter(QObject* watched, QEvent* event)
{
    // Tab from the station takes it as the start and goes on to the length.
    if (watched == m_stationEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // The key is swallowed either way. A refused start leaves the focus in the station field
        // for another try; a start already taken just moves the focus on.
        if (takeTypedStart() && m_lengthEdit) {
            m_lengthEdit->setFocus(Qt::TabFocusReason);
            m_lengthEdit->selectAll();
        }
        return true;
    }
    // Escape in a field ends the tool as it does over the view.
    if ((watched == m_stationEdit || watched == m_lengthEdit) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Q_EMIT actionCanceled(this);
        return true;
    }
    return ConstrainedRoadStationPickerTool::eventFilter(watched, event);
}

void StructureCreatorTool::onStationTyped()
{
    // A missing field gives NaN and ends in the same tip as unreadable text.
    const double station = m_stationEdit ? m_stationEdit->getValue() : std::nan("");
    if (!std::isfinite(station)) {
        tip(creatorText("Type the station as a number, such as 120 or 0+120"));
        return;
    }
    pickStation(station);
}

void StructureCreatorTool::onLengthTyped()
{
    // A start still missing is taken from the station field first; if that fails, its tip has been
    // shown and the length is not looked at.
    if (!takeTypedStart())
        return;
    typeLength(m_lengthEdit ? m_lengthEdit->metres() : std::nan(""));
}

bool StructureCreatorTool::takeTypedStart()
{
    // Once there is a start the field shows the end station, so it must not be read as a start
    // again.
    if (m_controller->getStartStationProvided())
        return true;
    const double station = m_stationEdit ? m_stationEdit->getValue() : std::nan("");
    if (!std::isfinite(station)) {
        tip(creatorText("Type the start station as a number, such as 120 or 0+120"));
        return false;
    }
    return typeStartStation(station);
}

// Besides judging the start, this validator's minimum and maximum serve as the road's range in
// onRoadStation and the tips.
void StructureCreatorTool::setStartStationValidator(std::shared_ptr<IStructureParameterValidator> validator)
{
    m_startValidator = std::move(validator);
}

void StructureCreatorTool::setEndStationValidator(std::shared_ptr<IStructureParameterValidator> validator)
{
    m_endValidator = std::move(validator);
}

void StructureCreatorTool::setLengthValidator(std::shared_ptr<IStructureParameterValidator> validator)
{
    m_lengthValidator = std::move(validator);
}

// Until a proposal is set, each end station is refused and nothing can be committed.
void StructureCreatorTool::setProposalValidator(std::shared_ptr<IStructureProposalValidator> validator)
{
    m_proposal = std::move(validator);
}

// Supplies the start point and the shapes' stations for the preview; without it showProposal draws
// nothing.
void StructureCreatorTool::setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider> provider)
{
    m_stations = std::move(provider);
}

void StructureCreatorTool::startStationChanged(double station, bool valid)
{
    // Ignored once the start is taken, because the field then belongs to the end station.
    if (m_stationEdit && !m_controller->getStartStationProvided()) {
        m_stationEdit->setValue(station);
        m_stationEdit->setValid(valid, occupiedTip());
    }
}

void StructureCreatorTool::startStationProvidedChanged(bool provided)
{
    if (m_stationLabel)
        m_stationLabel->setText(provided ? creatorText("End station:") : creatorText("Start station:"));
    if (m_lengthEdit)
        m_lengthEdit->setEnabled(provided);
}

void StructureCreatorTool::endStationChanged(double station, bool valid)
{
    if (m_stationEdit && m_controller->getStartStationProvided()) {
        m_stationEdit->setValue(station);
        m_stationEdit->setValid(valid, occupiedTip());
    }
    // The length is shown without sign: a start of 120 and an end of 95 read as 25.
    if (m_lengthEdit && m_controller->getStartStationProvided())
        m_lengthEdit->setMetres(std::abs(station - m_controller->getStartStation()));
}

} // namespace kvon
