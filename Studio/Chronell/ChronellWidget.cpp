#include "ChronellWidget.h"

#include "CameraPathSettings.h"
#include "CaptionSettings.h"
#include "CraneSettings.h"
#include "DateTimeSettings.h"
#include "LookAroundSettings.h"
#include "NullItemSettings.h"
#include "OrbitSettings.h"
#include "PanAndZoomSettings.h"
#include "RecordedWalkSettings.h"
#include "StillMotionSettings.h"
#include "TrackLeftRightSettings.h"
#include "ZoomSettings.h"
#include "RoadKeyframeSampler.h"
#include "StoryboardItemSettings.h"
#include "StoryboardLibrary.h"
#include "StoryboardSunSkySettings.h"
#include "TitleSettings.h"
#include "TimelineView.h"

#include <Studio/StudioConstants.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Upgrade/StoryboardUpgrade.h>
#include <Framework/Widgets/Video/VideoExportController.h>
#include <Framework/Import/FDO2KeyframesDialog.h>
#include <Framework/Tools/DrawTools/ConstrainedRoadSelector.h>
#include <Framework/SelectionSet.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/CameraPathBuilder.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Chronell/ViewAdapter.h>
#include <Oriv_UiComponents/FileDialogs.h>
#include <Oriv_UiComponents/ValidatorFactory.h>
#include <Oriv_Platform/Log.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace kvon {

namespace {

// Geocentric points into the view's world: the model's own coordinate
// system, or unchanged for a model without one (an earth-centred scene).
CameraPathBuilder::GeocentricToWorld chronellGeocentricToWorld(const Database* db)
{
    const std::shared_ptr<SRSCoordSys> cs = db ? db->GetCoordinateSystem() : nullptr;
    if (!cs)
        return [](Vec3d&) { return true; };
    const std::shared_ptr<SRSTransform> toModel = SRSTransform::Create(SRSCoordSys::LL84(), cs);
    return [toModel](Vec3d& point) {
        if (!toModel)
            return false;
        GlobeMath::Geocentric2LL(point);
        return toModel->Transform(point);
    };
}

// The first show of any storyboard dock sizes its details area once.
bool g_chronellFirstShow = true;

const int kCaptionType = 11;
const int kTitleType = 12;
const int kDateTimeType = 10;
// The storyboard form's own size.
const QSize kFormSize(985, 220);

// Texts of the form are translated in the form's own context.
QString chronellFormTr(const char* text)
{
    return QCoreApplication::translate("ChronellWidget", text);
}

QToolButton* chronellToolButton(QWidget* parent, const char* name, const QString& icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    if (!icon.isEmpty())
        button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    button->setEnabled(false);
    return button;
}

QFrame* chronellLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

ChronellWidget::ChronellWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_form(std::make_shared<Form>())
{
    setObjectName(QStringLiteral("ChronellWidget"));
    setWindowTitle(chronellFormTr("Chronell"));
    setFocusPolicy(Qt::StrongFocus);
    buildForm();
    m_timelineView = m_form->gvTimeline;
    buildAddItemActions();
    fillZoomCombo();

    const KvonApplication* app = KvonApplication::Instance();
    m_library = new StoryboardLibrary(app ? app->GetUserSaveAsPath() : QString());
    m_sunSkySettings = new StoryboardSunSkySettings();

    Form& f = *m_form;
    connect(f.tbExportStoryboard, &QToolButton::clicked, this, &ChronellWidget::onExportCurrentStoryboardClicked);
    connect(f.tbImportStoryboard, &QToolButton::clicked, this, &ChronellWidget::onImportStoryboardsClicked);
    connect(f.tbNewStoryboard, &QToolButton::clicked, this, &ChronellWidget::onAddNewStoryboardClicked);
    connect(f.tbRecordStoryboard, &QToolButton::clicked, this, &ChronellWidget::onRecordClicked);
    connect(f.tbPlayStoryboard, &QToolButton::clicked, this, &ChronellWidget::onPlayClicked);
    connect(f.tbStopStoryboard, &QToolButton::clicked, this, &ChronellWidget::onStopClicked);
    connect(f.tbFollowPlayPosition, &QToolButton::toggled, m_timelineView, &TimelineView::followPlayPosition);
    connect(m_timelineView, &TimelineView::followPlayPositionHasChanged, f.tbFollowPlayPosition,
            &QToolButton::setChecked);
    connect(m_library, &StoryboardLibrary::importStoryboardsClicked, this,
            &ChronellWidget::onImportStoryboardsClicked);
    connect(f.teStoryboardDuration, &QTimeEdit::timeChanged, this,
            &ChronellWidget::onChangeStoryboardDuration);
    connect(f.teStoryboardDuration, &QTimeEdit::editingFinished, this,
            &ChronellWidget::onChangeStoryboardDurationFinsihed);
    connect(f.leStoryboardName, &QLineEdit::editingFinished, this, &ChronellWidget::onChangeStoryboardName);
    connect(f.tbZoomIn, &QToolButton::clicked, this, &ChronellWidget::onZoomInClicked);
    connect(f.tbZoomOut, &QToolButton::clicked, this, &ChronellWidget::onZoomOutClicked);
    connect(f.cbZoomResolutions, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ChronellWidget::onZoomTimeResolutionComboSelectionChanged);
    connect(m_timelineView, &TimelineView::zoomTimeResolutionChanged, this,
            &ChronellWidget::onZoomTimeResolutionChanged);
    connect(f.tbItemDetails, &QToolButton::toggled, this, &ChronellWidget::showItemDetails);
    connect(f.tbStoryboardLibrary, &QToolButton::toggled, this, &ChronellWidget::showStoryboardLibrary);

    installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.tbAddAnimation, f.tbAddCameraPath, f.tbAddCaption, f.tbAddTitle, f.tbAddDateTime,
             f.tbExportStoryboard, f.tbItemDetails, f.tbImportStoryboard, f.tbRecordStoryboard,
             f.tbPlayStoryboard, f.tbStopStoryboard, f.tbStoryboardLibrary, f.tbFollowPlayPosition,
             f.teStoryboardDuration, f.leStoryboardName, f.tbZoomIn, f.tbZoomOut, f.cbZoomResolutions})
        w->installEventFilter(this);

    m_editors[0] = new NullItemSettings(m_timelineView);
    for (int type = 1; type <= 12; ++type) {
        switch (type) {
        case StoryboardItem::CameraPath:
            m_cameraPathSettings = new CameraPathSettings(m_timelineView);
            m_editors[type] = m_cameraPathSettings;
            break;
        case StoryboardItem::Crane: m_editors[type] = new CraneSettings(m_timelineView); break;
        case StoryboardItem::LookAround: m_editors[type] = new LookAroundSettings(m_timelineView); break;
        case StoryboardItem::Orbit: m_editors[type] = new OrbitSettings(m_timelineView); break;
        case StoryboardItem::PanAndZoom: m_editors[type] = new PanAndZoomSettings(m_timelineView); break;
        case StoryboardItem::RecordedWalk: m_editors[type] = new RecordedWalkSettings(m_timelineView); break;
        case StoryboardItem::StillMotion: m_editors[type] = new StillMotionSettings(m_timelineView); break;
        case StoryboardItem::Track: m_editors[type] = new TrackLeftRightSettings(m_timelineView); break;
        case StoryboardItem::Zoom: m_editors[type] = new ZoomSettings(m_timelineView); break;
        case StoryboardItem::DateTime: m_editors[type] = new DateTimeSettings(m_timelineView); break;
        case StoryboardItem::Caption: m_editors[type] = new CaptionSettings(m_timelineView); break;
        case StoryboardItem::Title: m_editors[type] = new TitleSettings(m_timelineView); break;
        default: break;
        }
    }

    connect(m_timelineView, &TimelineView::itemSelected, this,
            [this](const TimelineID& item, const TimelineID& track) { onItemSelected(item, track); });
    connect(m_timelineView, &TimelineView::itemSelectedForEdit, this, &ChronellWidget::onItemSelectedForEdit);
    connect(m_timelineView, &TimelineView::keyframeSelected, this, &ChronellWidget::onKeyframeSelected);
    connect(m_timelineView, &TimelineView::keyframeSelectedForEdit, this,
            &ChronellWidget::onKeyframeSelectedForEdit);
    connect(qApp, &QApplication::focusChanged, this, &ChronellWidget::onFocusChanged);
    if (app) {
        for (int type : {int(StoryboardItem::CameraPath), int(StoryboardItem::Crane), int(StoryboardItem::PanAndZoom),
                         int(StoryboardItem::Track), int(StoryboardItem::Zoom)})
            connect(app, &KvonApplication::UnitChanged, m_editors[type], &StoryboardItemSettings::onUnitChanged);
        connect(app, &KvonApplication::DocumentActivated, this, &ChronellWidget::onDocumentActivated);
    }
    onCurrentStoryboardChanged(TimelineID());
}

ChronellWidget::~ChronellWidget()
{
    // The children go after this body: focus moving off them must not reach
    // a half-destroyed dock.
    disconnect(qApp, nullptr, this, nullptr);
    if (KvonApplication* app = KvonApplication::Instance())
        disconnect(app, nullptr, this, nullptr);
    setModel(nullptr);
    // The panels are owned here whether or not the stack holds one.
    if (QWidget* shown = m_form->swDetails->currentWidget())
        m_form->swDetails->removeWidget(shown);
    for (auto& editor : m_editors)
        delete editor.second;
    delete m_library;
    delete m_sunSkySettings;
}

void ChronellWidget::buildForm()
{
    Form& f = *m_form;
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("lytToolbar"));
    row->setSpacing(3);
    // Left and right keep the style's margins (-1); none above and below.
    row->setContentsMargins(-1, 0, -1, 0);
    f.lblStoryboardName = new QLabel(chronellFormTr("Storyboard Name:"), this);
    f.lblStoryboardName->setObjectName(QStringLiteral("lblStoryboardName"));
    f.leStoryboardName = new QLineEdit(this);
    f.leStoryboardName->setObjectName(QStringLiteral("leStoryboardName"));
    f.leStoryboardName->setMinimumWidth(80);
    f.leStoryboardName->setMaximumWidth(250);
    QSizePolicy namePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    namePolicy.setHorizontalStretch(1);
    f.leStoryboardName->setSizePolicy(namePolicy);
    f.leStoryboardName->setValidator(ValidatorFactory::CreateSingleLineTextValidator(this));
    f.leStoryboardName->setEnabled(false);
    f.lblStoryboardDuration = new QLabel(chronellFormTr("Duration:"), this);
    f.lblStoryboardDuration->setObjectName(QStringLiteral("lblStoryboardDuration"));
    f.teStoryboardDuration = new KvonTimeEdit(this, 15, 1);
    f.teStoryboardDuration->setObjectName(QStringLiteral("teStoryboardDuration"));
    f.teStoryboardDuration->setKeyboardTracking(false);
    f.teStoryboardDuration->setEnabled(false);
    row->addWidget(f.lblStoryboardName);
    row->addWidget(f.leStoryboardName);
    row->addWidget(f.lblStoryboardDuration);
    row->addWidget(f.teStoryboardDuration);
    row->addWidget(chronellLine(this, "line_1"));
    f.tbPlayStoryboard = chronellToolButton(this, "tbPlayStoryboard", QStringLiteral(":/Icons/Chronell/play_24.png"),
                                            chronellFormTr("Play the current Storyboard."));
    f.tbPlayStoryboard->setShortcut(QKeySequence(QStringLiteral("Space")));
    f.tbStopStoryboard = chronellToolButton(this, "tbStopStoryboard", QStringLiteral(":/Icons/Chronell/stop_24.png"),
                                            chronellFormTr("Stop playing of the current Storyboard."));
    f.tbStopStoryboard->setShortcut(QKeySequence(QStringLiteral("Ctrl+Space")));
    f.tbFollowPlayPosition =
        chronellToolButton(this, "tbFollowPlayPosition", QStringLiteral(":/Icons/Chronell/auto_scroll_24.png"),
                           chronellFormTr("Follow storyboard position"));
    f.tbFollowPlayPosition->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    f.tbFollowPlayPosition->setCheckable(true);
    f.tbFollowPlayPosition->setAutoRepeat(false);
    row->addWidget(f.tbPlayStoryboard);
    row->addWidget(f.tbStopStoryboard);
    row->addWidget(f.tbFollowPlayPosition);
    row->addWidget(chronellLine(this, "line_2"));
    f.tbAddCameraPath = chronellToolButton(this, "tbAddCameraPath", QString(), QString());
    f.tbAddAnimation = chronellToolButton(this, "tbAddAnimation", QString(), QString());
    f.tbAddCaption = chronellToolButton(this, "tbAddCaption", QString(), QString());
    f.tbAddTitle = chronellToolButton(this, "tbAddTitle", QString(), QString());
    f.tbAddDateTime = chronellToolButton(this, "tbAddDateTime", QString(), QString());
    for (QToolButton* b : {f.tbAddCameraPath, f.tbAddAnimation, f.tbAddCaption, f.tbAddTitle, f.tbAddDateTime})
        row->addWidget(b);
    row->addWidget(chronellLine(this, "line_3"));
    f.tbImportStoryboard =
        chronellToolButton(this, "tbImportStoryboard", QStringLiteral(":/Icons/Chronell/storyboard_import_24.png"),
                           chronellFormTr("Import existing Storyboards"));
    f.tbNewStoryboard = chronellToolButton(this, "tbNewStoryboard",
                                           QStringLiteral(":/Icons/Chronell/storyboard_add_24.png"),
                                           chronellFormTr("Add new Storyboard"));
    f.tbExportStoryboard =
        chronellToolButton(this, "tbExportStoryboard", QStringLiteral(":/Icons/Chronell/storyboard_export_24.png"),
                           chronellFormTr("Export current Storyboard"));
    f.tbRecordStoryboard =
        chronellToolButton(this, "tbRecordStoryboard", QStringLiteral(":/Icons/Chronell/video_export_24.png"),
                           chronellFormTr("Exports current Storyboard to video."));
    for (QToolButton* b : {f.tbImportStoryboard, f.tbNewStoryboard, f.tbExportStoryboard, f.tbRecordStoryboard})
        row->addWidget(b);
    row->addItem(new QSpacerItem(24, 28, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.tbZoomOut = chronellToolButton(this, "tbZoomOut", QStringLiteral(":/Icons/Chronell/zoomOut_32.png"),
                                     chronellFormTr("Zoom out"));
    f.tbZoomIn = chronellToolButton(this, "tbZoomIn", QStringLiteral(":/Icons/Chronell/zoomIn_32.png"),
                                    chronellFormTr("Zoom in"));
    f.cbZoomResolutions = new QComboBox(this);
    f.cbZoomResolutions->setObjectName(QStringLiteral("cbZoomResolutions"));
    f.cbZoomResolutions->setToolTip(chronellFormTr("Zoom resolution"));
    f.cbZoomResolutions->setMaxVisibleItems(30);
    f.cbZoomResolutions->setEnabled(false);
    row->addWidget(f.tbZoomOut);
    row->addWidget(f.tbZoomIn);
    row->addWidget(f.cbZoomResolutions);
    row->addWidget(chronellLine(this, "line_4"));
    f.tbItemDetails = chronellToolButton(this, "tbItemDetails", QString(), chronellFormTr("Show item details"));
    QIcon detailsIcon;
    detailsIcon.addFile(QStringLiteral(":/Icons/Chronell/collapse_section_24.png"), QSize(), QIcon::Normal,
                        QIcon::Off);
    detailsIcon.addFile(QStringLiteral(":/Icons/Chronell/expand_section_24.png"), QSize(), QIcon::Normal,
                        QIcon::On);
    f.tbItemDetails->setIcon(detailsIcon);
    f.tbStoryboardLibrary =
        chronellToolButton(this, "tbStoryboardLibrary", QStringLiteral(":/Icons/Chronell/storyboard_library_24.png"),
                           chronellFormTr("Show storyboard library"));
    for (QToolButton* b : {f.tbItemDetails, f.tbStoryboardLibrary}) {
        b->setCheckable(true);
        b->setEnabled(true);
        row->addWidget(b);
    }

    f.splitter = new QSplitter(Qt::Horizontal, this);
    f.splitter->setObjectName(QStringLiteral("splitter"));
    f.splitter->setChildrenCollapsible(false);
    f.gvTimeline = new TimelineView(f.splitter);
    f.gvTimeline->setObjectName(QStringLiteral("gvTimeline"));
    f.gvTimeline->setFrameShape(QFrame::StyledPanel);
    f.gvTimeline->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    f.scrollArea = new QScrollArea(f.splitter);
    f.scrollArea->setObjectName(QStringLiteral("scrollArea"));
    f.scrollArea->setFrameShape(QFrame::NoFrame);
    f.scrollArea->setWidgetResizable(true);
    f.scrollArea->setMinimumWidth(0);
    f.swDetails = new QStackedWidget;
    f.swDetails->setObjectName(QStringLiteral("swDetails"));
    f.swDetails->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    f.scrollArea->setWidget(f.swDetails);
    f.splitter->addWidget(f.gvTimeline);
    f.splitter->addWidget(f.scrollArea);
    f.splitter->setCollapsible(1, true);
    f.splitter->setSizes({1, 0});
    f.splitter->handle(1)->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(3);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addLayout(row);
    layout->addWidget(f.splitter, 1);
    resize(kFormSize);
}

QSize ChronellWidget::sizeHint() const
{
    return QWidget::sizeHint().expandedTo(kFormSize);
}

void ChronellWidget::buildAddItemActions()
{
    struct AddAction {
        int type;
        const char* name;
        const char* text;
        const char* tip;
        const char* icon;
    };
    static const AddAction kAdd[] = {
        {1, "actionAddCrane", QT_TRANSLATE_NOOP("ChronellWidget", "Add Crane Animation"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Crane Animation"), "crane_add_24.png"},
        {2, "actionAddLookAround", QT_TRANSLATE_NOOP("ChronellWidget", "Add Look Around Animation"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Look Around Animation"), "lookaround_add_24.png"},
        {3, "actionAddOrbit", QT_TRANSLATE_NOOP("ChronellWidget", "Add Orbit Animation"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Orbit Animation"), "orbit_add_24.png"},
        {4, "actionAddPanAndZoom", QT_TRANSLATE_NOOP("ChronellWidget", "Add Pan and Zoom Animation"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Pan and Zoom Animation"), "pan_and_zoom_add_24.png"},
        {5, "actionAddCameraPath", QT_TRANSLATE_NOOP("ChronellWidget", "Add Camera Path Animation"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Camera Path Animation"), "camera_path_animation_add_24.png"},
        {6, "actionAddRecordedWalk", QT_TRANSLATE_NOOP("ChronellWidget", "Add Recorded Walk"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Recorded Walk"), "recorded_walk_add_24.png"},
        {7, "actionAddStillMotion", QT_TRANSLATE_NOOP("ChronellWidget", "Add Still Motion"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Still Motion"), "still_motion_add_24.png"},
        {8, "actionAddTrackAnimation", QT_TRANSLATE_NOOP("ChronellWidget", "Add Track Animation"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Track Animation"), "track_add_24.png"},
        {9, "actionAddZoom", QT_TRANSLATE_NOOP("ChronellWidget", "Add Zoom Animation"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Zoom Animation"), "zoom_add_24.png"},
        {10, "actionAddDateTime", QT_TRANSLATE_NOOP("ChronellWidget", "Add Date/Time Animation"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Date/Time animation"), ":/Icons/Chronell/sun_sky_32.png"},
        {11, "actionAddCaption", QT_TRANSLATE_NOOP("ChronellWidget", "Add Caption"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Caption"), "caption_add_24.png"},
        {12, "actionAddTitle", QT_TRANSLATE_NOOP("ChronellWidget", "Add Title"),
         QT_TRANSLATE_NOOP("ChronellWidget", "Add a new Title"), "title_add_24.png"},
    };
    auto makeAction = [this](const char* name, const char* text, const char* tip, const char* icon) {
        const QString path = QLatin1String(icon).startsWith(QLatin1Char(':'))
                                 ? QLatin1String(icon)
                                 : QStringLiteral(":/Icons/Chronell/") + QLatin1String(icon);
        auto* action = new QAction(QIcon(path), chronellFormTr(text), this);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(chronellFormTr(tip));
        return action;
    };
    Form& f = *m_form;
    for (const AddAction& a : kAdd) {
        QAction* action = makeAction(a.name, a.text, a.tip, a.icon);
        action->setData(a.type);
        connect(action, &QAction::triggered, this, QOverload<>::of(&ChronellWidget::onAddItem));
        f.addActions[a.type] = action;
    }
    f.actionGlobalSunSky =
        makeAction("actionGlobalSunSky", QT_TRANSLATE_NOOP("ChronellWidget", "Edit Global Sun && Sky Settings"),
                   // A tooltip shows an ampersand as it stands: one, not the menu's two.
                   QT_TRANSLATE_NOOP("ChronellWidget", "Edit global sun & sky settings"),
                   ":/Icons/Chronell/sun_sky_32.png");
    f.actionAddCameraPathFromFDO =
        makeAction("actionAddCameraPathFromFDO", QT_TRANSLATE_NOOP("ChronellWidget", "Import a Camera Path"),
                   QT_TRANSLATE_NOOP("ChronellWidget", "Import a Camera Path from FDO data"),
                   "camera_path_animation_import_24.png");
    f.actionAddCameraPathFromRoad =
        makeAction("actionAddCameraPathFromRoad", QT_TRANSLATE_NOOP("ChronellWidget", "Create from Component Road"),
                   QT_TRANSLATE_NOOP("ChronellWidget", "Create a Camera Path from a Component Road"),
                   ":/Icons/Common/transportation_32.png");
    connect(f.actionGlobalSunSky, &QAction::triggered, this, &ChronellWidget::showStoryboardSunSkySettings);
    connect(f.actionAddCameraPathFromFDO, &QAction::triggered, this, &ChronellWidget::onImportCameraPath);
    connect(f.actionAddCameraPathFromRoad, &QAction::triggered, this, &ChronellWidget::onAddCameraPathFromRoad);

    m_cameraPathMenu = new QMenu(this);
    m_cameraPathMenu->addActions({f.addActions[5], f.actionAddCameraPathFromFDO, f.actionAddCameraPathFromRoad});
    m_cameraPathMenu->setDefaultAction(f.addActions[5]);
    f.tbAddCameraPath->setMenu(m_cameraPathMenu);
    f.tbAddCameraPath->setPopupMode(QToolButton::MenuButtonPopup);
    f.tbAddCameraPath->setDefaultAction(f.addActions[5]);

    m_animationMenu = new QMenu(this);
    for (int type : {1, 2, 3, 4, 6, 7, 8, 9})
        m_animationMenu->addAction(f.addActions[type]);
    m_animationMenu->setDefaultAction(f.addActions[9]);
    f.tbAddAnimation->setMenu(m_animationMenu);
    f.tbAddAnimation->setPopupMode(QToolButton::MenuButtonPopup);
    f.tbAddAnimation->setDefaultAction(f.addActions[9]);

    f.tbAddCaption->setDefaultAction(f.addActions[kCaptionType]);
    f.tbAddTitle->setDefaultAction(f.addActions[kTitleType]);

    m_dateTimeMenu = new QMenu(this);
    m_dateTimeMenu->addActions({f.addActions[kDateTimeType], f.actionGlobalSunSky});
    f.tbAddDateTime->setMenu(m_dateTimeMenu);
    f.tbAddDateTime->setPopupMode(QToolButton::MenuButtonPopup);
    f.tbAddDateTime->setDefaultAction(f.addActions[kDateTimeType]);
    // A default action enables its button; the buttons wait for a storyboard.
    for (QToolButton* b : {f.tbAddCameraPath, f.tbAddAnimation, f.tbAddCaption, f.tbAddTitle, f.tbAddDateTime})
        b->setEnabled(false);
}

StoryboardItemSettings* ChronellWidget::itemEditor(int type) const
{
    const auto found = m_editors.find(type);
    return found == m_editors.end() ? nullptr : found->second;
}

StoryboardQt* ChronellWidget::currentStoryboard() const
{
    return m_model && !m_currentStoryboardId.empty() ? m_model->getStoryboardById(m_currentStoryboardId) : nullptr;
}

// Binding

void ChronellWidget::setModel(TimelineModelQt* model)
{
    if (m_model == model)
        return;
    for (auto& connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
    if (m_model)
        m_model->setRenderingActive(RENDERING_CLIENT_NAME, false);
    m_model = model;
    if (model) {
        m_modelConnections.push_back(connect(model, &TimelineModelQt::currentStoryboardChanged, this,
                                             &ChronellWidget::onCurrentStoryboardChanged));
        m_modelConnections.push_back(
            connect(model, &TimelineModelQt::playChanged, this, &ChronellWidget::onPlayChanged));
        model->setRenderingActive(RENDERING_CLIENT_NAME, isVisible());
    }
    m_form->tbImportStoryboard->setEnabled(model != nullptr);
    m_form->tbNewStoryboard->setEnabled(model != nullptr);
    m_library->setModel(model);
    m_sunSkySettings->setModel(model);
    onCurrentStoryboardChanged(model ? model->getCurrentStoryboardID() : TimelineID());
}

void ChronellWidget::onDocumentActivated(KvonView* view)
{
    KvonDocument* document = view ? view->Document() : nullptr;
    setModel(document ? document->GetTimeline() : nullptr);
}

void ChronellWidget::onCurrentStoryboardChanged(const TimelineID& newSB)
{
    for (auto& connection : m_storyboardConnections)
        disconnect(connection);
    m_storyboardConnections.clear();
    const bool changed = newSB != m_currentStoryboardId;
    m_currentStoryboardId = newSB;
    StoryboardQt* board = currentStoryboard();
    m_timelineView->setStoryboard(board);
    m_sunSkySettings->setStoryboard(board);
    if (board) {
        m_storyboardConnections.push_back(
            connect(board, &StoryboardQt::propertyChanged, this, &ChronellWidget::onStoryboardPropertyChanged));
        m_storyboardConnections.push_back(
            connect(board, &StoryboardQt::durationChanged, this, &ChronellWidget::onStoryboardDurationChanged));
        m_storyboardConnections.push_back(
            connect(board, &StoryboardQt::playTimeChanged, this, &ChronellWidget::onPlayTimeChanged));
    }
    onStoryboardPropertyChanged();
    onStoryboardDurationChanged();
    const Form& f = *m_form;
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.tbAddAnimation, f.tbAddCameraPath, f.tbAddCaption, f.tbAddTitle, f.tbAddDateTime,
             f.tbExportStoryboard, f.tbPlayStoryboard, f.tbStopStoryboard, f.teStoryboardDuration,
             f.leStoryboardName, f.tbFollowPlayPosition})
        w->setEnabled(board != nullptr);
    f.tbRecordStoryboard->setEnabled(board && board->duration() != 0.0);
    if (board)
        m_timelineView->zoomToTimeResolution(board->zoomResolution());
    updateZoomControls();
    if (changed) {
        f.tbFollowPlayPosition->setChecked(true);
        // An edit of many steps (an import) changes the current storyboard
        // on its way; the library opens only for the user's own choice.
        if (m_model && !m_model->isUndoLocked())
            showStoryboardLibrary(true);
        f.teStoryboardDuration->setCurrentSection(QDateTimeEdit::SecondSection);
    }
}

void ChronellWidget::onStoryboardPropertyChanged()
{
    QLineEdit* name = m_form->leStoryboardName;
    const QSignalBlocker block(name);
    const StoryboardQt* board = currentStoryboard();
    name->setText(board ? QString::fromStdString(board->name) : tr("<no storyboard selected>"));
}

void ChronellWidget::onStoryboardDurationChanged()
{
    const StoryboardQt* board = currentStoryboard();
    {
        const QSignalBlocker block(m_form->teStoryboardDuration);
        m_form->teStoryboardDuration->setTimeInS(board ? board->duration() : 0.0);
    }
    m_form->tbRecordStoryboard->setEnabled(board && board->duration() != 0.0);
    updateZoomControls();
}

void ChronellWidget::onChangeStoryboardName()
{
    if (currentStoryboard())
        m_library->changeStoryboardName(m_currentStoryboardId, m_form->leStoryboardName->text().trimmed());
    // A refused name shows the stored one again.
    onStoryboardPropertyChanged();
}

void ChronellWidget::onChangeStoryboardDuration()
{
    if (!m_model)
        return;
    const TimelineModelQt::UndoLock lock(m_model);
    StoryboardQt* board = currentStoryboard();
    const double before = board ? board->duration() : 0.0;
    m_library->changeStoryboardDuration(m_currentStoryboardId, m_form->teStoryboardDuration->timeInS());
    if (board && board->duration() != before)
        m_durationStepped = true;
}

void ChronellWidget::onChangeStoryboardDurationFinsihed()
{
    StoryboardQt* board = currentStoryboard();
    if (!board)
        return;
    const double seconds = m_form->teStoryboardDuration->timeInS();
    const bool stepped = m_durationStepped;
    m_durationStepped = false;
    if (board->duration() != seconds)
        m_library->changeStoryboardDuration(m_currentStoryboardId, seconds);
    else if (stepped) // the locked steps moved it already: record the finished edit
        m_model->undoCheckpoint(L"Change storyboard duration", m_currentStoryboardId);
}

// Play

void ChronellWidget::onPlayClicked()
{
    StoryboardQt* board = currentStoryboard();
    if (!board)
        return;
    if (m_playing)
        board->stopHere();
    else
        board->play();
}

void ChronellWidget::onPlayChanged(bool isPlaying)
{
    if (isPlaying == m_playing)
        return;
    m_playing = isPlaying;
    QToolButton* play = m_form->tbPlayStoryboard;
    play->setIcon(QIcon(isPlaying ? QStringLiteral(":/Icons/Chronell/pause_24.png")
                                  : QStringLiteral(":/Icons/Chronell/play_24.png")));
    play->setToolTip(isPlaying ? tr("Pause playing of the current Storyboard.") : tr("Play the current Storyboard."));
}

void ChronellWidget::onPlayTimeChanged()
{
    m_playTimeMoved = true;
}

void ChronellWidget::onStopClicked()
{
    StoryboardQt* board = currentStoryboard();
    if (!board)
        return;
    if (m_playTimeMoved) {
        board->stopToMarker();
        m_playTimeMoved = false;
    } else {
        board->stopToZero();
    }
    // The stop's own move of the play time decides nothing.
    m_playTimeMoved = false;
}

void ChronellWidget::onRecordClicked()
{
    StoryboardQt* board = currentStoryboard();
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (board && view)
        VideoExportController::ExportVideo(view, board, this);
}

void ChronellWidget::onExportCurrentStoryboardClicked()
{
    if (currentStoryboard())
        m_library->exportStoryboard(m_currentStoryboardId, tr("Export current Storyboard"));
}

void ChronellWidget::onAddNewStoryboardClicked()
{
    showStoryboardLibrary(true);
    m_library->addNewStoryboard();
}

namespace {

ChronellWidget::ImportFilesQuestion& chronellImportFilesQuestion()
{
    static ChronellWidget::ImportFilesQuestion question;
    return question;
}

} // namespace

void ChronellWidget::SetImportFilesQuestion(ImportFilesQuestion question)
{
    chronellImportFilesQuestion() = std::move(question);
}

void ChronellWidget::storyboardImported(const TimelineID& sbID)
{
    m_importedStoryboards.push_back(sbID);
}

void ChronellWidget::onImportStoryboardsClicked()
{
    if (!m_model)
        return;
    const QString caption = tr("Import Storyboards");
    const QString folder = StoryboardLibrary::getUserStoryboardImportExportFolder();
    const QString filter = tr("JSON (*.json);;All files (*.*)");
    const ImportFilesQuestion& question = chronellImportFilesQuestion();
    const QStringList files =
        question ? question(this, caption, folder, filter) : File::getOpenFileNames(this, caption, folder, filter);
    if (files.isEmpty())
        return;
    StoryboardLibrary::setUserStoryboardImportExportFolder(
        QString::fromStdWString(File::AbsoluteDir(files.first().toStdWString())));
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    const QPointer<TimelineModelQt> model = m_model;

    m_importedStoryboards.clear();
    bool failed = false;
    {
        const TimelineModelQt::UndoLock lock(model);
        const QMetaObject::Connection added =
            connect(model, &TimelineModelQt::storyboardAdded, this, &ChronellWidget::storyboardImported);
        for (const QString& path : files) {
            const QString extension = QString::fromStdWString(File::GetExtensionName(path.toStdWString(), true));
            if (extension == QLatin1String(".json")) {
                if (!model->importStoryboard(path.toUtf8().toStdString())) {
                    QMessageBox::critical(this, tr("Storyboard Import"), tr("Failed to import Storyboard file %1").arg(path),
                                          QMessageBox::Ok);
                    failed = true;
                }
            } else if (extension == QLatin1String(".xml")) {
                if (!StoryboardUpgrade::importFromPelmara(document, path)) {
                    QMessageBox::critical(this, tr("Storyboard Import"), tr("Failed to import Pelmara file %1").arg(path),
                                          QMessageBox::Ok);
                    failed = true;
                }
            } else {
                KVON_LOG(Log::Warning, "Unsupported file extension: " << extension);
            }
            if (failed || !model)
                break;
        }
        disconnect(added);
        if (!failed && model) {
            if (!m_importedStoryboards.empty())
                model->setCurrentStoryboard(m_importedStoryboards.front());
            m_library->selectStoryboards(m_importedStoryboards);
        }
    }
    // A failed file ends the import, but what the files before it added
    // stays in the model and so is one undo step too.
    if (model && (!failed || !m_importedStoryboards.empty()))
        model->undoCheckpoint(L"Import storyboards", m_importedStoryboards);
    if (!failed)
        showStoryboardLibrary(true);
    m_importedStoryboards.clear();
}

void ChronellWidget::onImportCameraPath()
{
    if (!m_model || !currentStoryboard())
        return;
    std::vector<FDOKeyframe> keyframes;
    QString path;
    if (!FDO2KeyframesDialog::ImportKeyframes(keyframes, this, path))
        return;
    StoryboardQt* board = currentStoryboard();
    if (!m_model || !board)
        return;
    KvonApplication* app = KvonApplication::Instance();
    const CameraPathBuilder::GeocentricToWorld toWorld = chronellGeocentricToWorld(app ? app->GetActiveModelDb() : nullptr);
    TimelineID itemId;
    {
        const TimelineModelQt::UndoLock lock(m_model);
        auto* imported = dynamic_cast<CameraPathAnimation*>(
            CameraPathBuilder::fromPointKeyframes(*board, m_currentItemId, board->playTime(), keyframes, toWorld));
        if (imported) {
            imported->setName(QString::fromStdWString(File::BaseName(path.toStdWString())).toUtf8().toStdString());
            itemId = imported->getId();
        }
    }
    if (itemId.empty()) {
        KVON_LOG(Log::Error, "Failed to create new CameraPathAnimation from FDO keyframes imported from:" << path);
        return;
    }
    m_model->undoCheckpoint(L"Import camera path", m_currentStoryboardId);
    showNewItem(itemId);
}

ViewPoint ChronellWidget::RoadCameraView(const ViewPoint& road,
                                         const CameraPathFromRoadDialog::CameraPathFromRoadSettings& settings)
{
    ViewPoint view = road;
    const Vec3d right = road.right(true);
    const Vec3d up = road.up.normalized();
    view.eye = road.eye + right * settings.cameraHorizontalOffset + up * settings.cameraVerticalOffset;
    if (settings.targetRelativeToRoad) {
        view.target = road.target + right * settings.targetHorizontalOffset + up * settings.targetVerticalOffset;
    } else {
        // Ahead of the road point, not of the shifted eye.
        const Vec3d forward = up.cross(right).normalized();
        view.target = road.eye + forward * settings.distanceTargetToCamera + right * settings.targetHorizontalOffset +
                      up * settings.targetVerticalOffset;
    }
    return view;
}

void ChronellWidget::onAddCameraPathFromRoad()
{
    if (!m_model || !currentStoryboard())
        return;
    Q_EMIT startingInteractiveSelection();
    auto selector = std::make_unique<ConstrainedRoadSelector>(
        ConstrainedRoadSelector::tr("Click a component road to follow for the camera path ..."), false, nullptr,
        nullptr);
    const int picked = selector->exec();
    ClassFeatureID roadId;
    if (picked == 1) {
        if (const std::shared_ptr<SelectionSet> selection = selector->GetSelectionSet())
            selection->clear(-1);
        roadId = selector->GetSelectedClassFeatureID();
    }
    selector.reset();
    Q_EMIT finishedInteractiveSelection(picked == 2);
    addCameraPathFromRoad(roadId);
}

void ChronellWidget::addCameraPathFromRoad(const ClassFeatureID& roadId)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    if (!document) {
        KVON_LOG(Log::Warning, "No active document found.");
        return;
    }
    const std::shared_ptr<ModelCore::IRoadModel> road =
        ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(document->sessionHandler(), roadId);
    if (!road) {
        KVON_LOG(Log::Error, "Could not load road model from database.");
        return;
    }

    CameraPathFromRoadDialog::CameraPathFromRoadSettings settings;
    ViewPoint lastRoadView;
    std::vector<StationKeyframe> keyframes;
    const RoadKeyframeSampler::Callback keyframe = [&](double station, double seconds, const ViewPoint& roadView) {
        lastRoadView = roadView;
        const ViewPoint camera = RoadCameraView(roadView, settings);
        if (!camera.isValid()) {
            KVON_LOG(Log::Warning, "Could not create keyframe due to invalid view point.");
            return;
        }
        StationKeyframe added;
        added.name = tr("Keyframe Station: %1").arg(station, 0, 'f', 2).toUtf8().toStdString();
        added.view = TimelineViewInfo(TimelineCamera{camera.eye, camera.target, camera.up});
        added.station = station;
        added.time = seconds;
        keyframes.push_back(std::move(added));
    };
    const std::wstring resources = app->GetResourceDataPath().toStdWString();
    std::wstring roadName;
    RoadKeyframeSampler::Parameters parameters;
    parameters.mode = 1;
    RoadKeyframeSampler::sample(*road, resources, keyframe, roadName, parameters);
    if (keyframes.empty()) {
        KVON_LOG(Log::Warning, "Could not create start keyframe from selected road.");
        return;
    }

    {
        CameraPathFromRoadDialog dialog(this);
        dialog.setPreviewFunction(lastRoadView, [](const CameraPathFromRoadDialog::CameraPathFromRoadSettings& s,
                                                   const ViewPoint& start) { return RoadCameraView(start, s); });
        if (dialog.exec() != QDialog::Accepted)
            return;
        settings = dialog.cameraPathSettings();
    }

    keyframes.clear();
    parameters.mode = 0;
    parameters.followInReverse = settings.followInReverse;
    parameters.speed = settings.speed;
    parameters.keyframeDensity = settings.keyframeDensity;
    RoadKeyframeSampler::sample(*road, resources, keyframe, roadName, parameters);
    if (keyframes.empty()) {
        KVON_LOG(Log::Warning, "Could not create keyframes for selected road.");
        return;
    }
    // The model or the storyboard may have gone while the dialog ran.
    StoryboardQt* board = currentStoryboard();
    if (!m_model || !board)
        return;
    TimelineID itemId;
    {
        const TimelineModelQt::UndoLock lock(m_model);
        auto* path = dynamic_cast<CameraPathAnimation*>(
            CameraPathBuilder::fromStationKeyframes(*board, m_currentItemId, board->playTime(), keyframes));
        if (!path) {
            KVON_LOG(Log::Error, "Failed to create new CameraPathAnimation from keyframes imported from road:"
                                       << roadName);
            return;
        }
        path->setName(QString::fromStdWString(roadName).toUtf8().toStdString());
        itemId = path->getId();
    }
    m_model->undoCheckpoint(L"Import camera path from road", m_currentStoryboardId);
    showNewItem(itemId);
}

// Rendering and focus

void ChronellWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_model)
        m_model->setRenderingActive(RENDERING_CLIENT_NAME, true);
    if (g_chronellFirstShow) {
        QList<int> sizes = m_form->splitter->sizes();
        if (sizes.size() == 2) {
            const int sum = sizes[0] + sizes[1];
            m_detailsWidth = sum - 585 > 200 ? 585 : static_cast<int>(sum * 0.34);
            m_form->splitter->setSizes({sum - m_detailsWidth, m_detailsWidth});
        }
        g_chronellFirstShow = false;
    }
}

void ChronellWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_model)
        m_model->setRenderingActive(RENDERING_CLIENT_NAME, false);
}

void ChronellWidget::setKeepSceneVisible(bool keep)
{
    m_keepSceneVisible = keep;
    if (m_model)
        m_model->setRenderingKeepSceneVisible(keep);
}

void ChronellWidget::onFocusChanged(QWidget* /*old*/, QWidget* now)
{
    if (!QApplication::activeWindow() || !m_model)
        return;
    if (qobject_cast<KvonView*>(now))
        m_keepSceneVisible = true;
    else if (now && isAncestorOf(now))
        m_keepSceneVisible = false;
    setKeepSceneVisible(m_keepSceneVisible);
}

bool ChronellWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_form->cbZoomResolutions && (type == QEvent::Wheel || type == QEvent::KeyPress))
        m_zoomComboStepped = true;
    if (m_model && m_keepSceneVisible &&
        (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::FocusIn ||
         type == QEvent::Shortcut)) {
        setKeepSceneVisible(false);
        setFocus(Qt::OtherFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

// Zoom

void ChronellWidget::fillZoomCombo()
{
    QComboBox* combo = m_form->cbZoomResolutions;
    const QSignalBlocker block(combo);
    for (const double r : m_timelineView->getTimeResolutions()) {
        QString text;
        QString tip;
        if (r >= 60.0) {
            const double v = r * (1.0 / 60.0);
            text = QStringLiteral("%1 %2").arg(v).arg(tr("min"));
            tip = QStringLiteral("%1 %2").arg(v).arg(v == 1.0 ? tr("minute") : tr("minutes"));
        } else {
            text = QStringLiteral("%1 %2").arg(r).arg(tr("sec"));
            tip = QStringLiteral("%1 %2").arg(r).arg(r == 1.0 ? tr("second") : tr("seconds"));
        }
        combo->addItem(text, r);
        combo->setItemData(combo->count() - 1, tip, Qt::ToolTipRole);
    }
    combo->insertSeparator(combo->count());
    combo->addItem(QIcon(QStringLiteral(":/Icons/Chronell/storyboard_zoomExtends_16.png")), QString());
    m_fitEntryIndex = combo->count() - 1;
    combo->setItemData(m_fitEntryIndex, tr("Fit to window"), Qt::ToolTipRole);
    onZoomTimeResolutionChanged(m_timelineView->getTimeResolution());
}

bool ChronellWidget::isZoomable() const
{
    const StoryboardQt* board = currentStoryboard();
    return board && board->duration() > 0.0;
}

void ChronellWidget::updateZoomControls()
{
    const bool zoomable = isZoomable();
    m_form->tbZoomIn->setEnabled(zoomable && m_timelineView->canZoomIn());
    m_form->tbZoomOut->setEnabled(zoomable && m_timelineView->canZoomOut());
    m_form->cbZoomResolutions->setEnabled(zoomable);
}

void ChronellWidget::onZoomInClicked()
{
    m_timelineView->zoomIn();
}

void ChronellWidget::onZoomOutClicked()
{
    m_timelineView->zoomOut();
}

void ChronellWidget::onZoomExtendsClicked()
{
    m_timelineView->zoomExtends();
}

void ChronellWidget::onZoomTimeResolutionChanged(const double seconds)
{
    QComboBox* combo = m_form->cbZoomResolutions;
    int index = -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        if (data.isValid() && data.toDouble() == seconds) {
            index = i;
            break;
        }
    }
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
    if (StoryboardQt* board = currentStoryboard())
        board->setZoomResolution(seconds);
    updateZoomControls();
}

void ChronellWidget::onZoomTimeResolutionComboSelectionChanged()
{
    QComboBox* combo = m_form->cbZoomResolutions;
    const int index = combo->currentIndex();
    if (index < 0)
        return;
    if (index != m_fitEntryIndex) {
        m_timelineView->zoomToTimeResolution(combo->itemData(index).toDouble());
    } else if (m_zoomComboStepped) {
        onZoomTimeResolutionChanged(m_timelineView->getTimeResolutions().back());
        m_zoomComboStepped = false;
    } else {
        m_timelineView->zoomExtends();
    }
}

void ChronellWidget::keyPressEvent(QKeyEvent* event)
{
    const bool zoomable = isZoomable();
    switch (event->key()) {
    case Qt::Key_Plus:
        if (zoomable && m_timelineView->canZoomIn())
            m_timelineView->zoomIn();
        event->accept();
        return;
    case Qt::Key_Minus:
        if (zoomable && m_timelineView->canZoomOut())
            m_timelineView->zoomOut();
        event->accept();
        return;
    case Qt::Key_0:
        if (zoomable)
            m_timelineView->zoomExtends();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Details and selection

StoryboardItem* ChronellWidget::findItem(const TimelineID& itemId, const TimelineID& /*trackId*/) const
{
    StoryboardQt* board = currentStoryboard();
    if (itemId.empty() || !board)
        return nullptr;
    return board->getItem(itemId);
}

void ChronellWidget::showItemDetails(bool show)
{
    if (!show) {
        showDetailsWidget(nullptr);
        return;
    }
    if (StoryboardItem* item = findItem(m_currentItemId, m_currentTrackId)) {
        StoryboardItemSettings* editor = itemEditor(item->getType());
        if (!editor || item->getType() < 1)
            return;
        editor->setCurrentItem(item->getId(), m_model);
        showDetailsWidget(editor);
    } else {
        showDetailsWidget(m_editors[0]);
    }
}

void ChronellWidget::showStoryboardLibrary(bool show)
{
    showDetailsWidget(show ? m_library : nullptr);
}

void ChronellWidget::showStoryboardSunSkySettings()
{
    showDetailsWidget(m_sunSkySettings);
}

void ChronellWidget::showDetailsWidget(QWidget* widget)
{
    Form& f = *m_form;
    QWidget* shown = f.swDetails->currentWidget();
    if (widget && widget == shown)
        return;
    if (!widget && !shown)
        return;
    for (auto& editor : m_editors) {
        if (editor.first != 0 && editor.second != widget)
            editor.second->setCurrentItem(TimelineID(), nullptr);
    }
    QList<int> sizes = f.splitter->sizes();
    const int sum = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
    if (shown)
        f.swDetails->removeWidget(shown);
    if (widget) {
        f.swDetails->addWidget(widget);
        f.swDetails->setCurrentWidget(widget);
        if (!shown)
            f.splitter->setSizes({sum - m_detailsWidth, m_detailsWidth});
    } else {
        if (sizes.size() == 2)
            m_detailsWidth = sizes[1];
        f.splitter->setSizes({sum, 0});
    }
    f.splitter->handle(1)->setEnabled(widget != nullptr);
    const bool details = widget && widget != m_library && widget != m_sunSkySettings;
    const bool library = widget && widget == m_library;
    {
        const QSignalBlocker blockDetails(f.tbItemDetails);
        const QSignalBlocker blockLibrary(f.tbStoryboardLibrary);
        f.tbItemDetails->setChecked(details);
        f.tbStoryboardLibrary->setChecked(library);
    }
    f.tbItemDetails->setToolTip(details ? tr("Hide Item Details") : tr("Show Item details"));
    f.tbStoryboardLibrary->setToolTip(library ? tr("Hide Storyboard Library") : tr("Show Storyboard Library"));
}

void ChronellWidget::onItemSelected(const TimelineID& storyboarditemID, const TimelineID& trackID, bool forEdit)
{
    if (forEdit && !m_currentItemId.empty() && storyboarditemID.empty())
        showItemDetails(true);
    if (storyboarditemID == m_currentItemId)
        return;
    m_currentItemId = storyboarditemID;
    m_currentTrackId = trackID;
    if (m_form->tbItemDetails->isChecked())
        showItemDetails(true);
    else if (m_form->tbStoryboardLibrary->isChecked() && findItem(storyboarditemID, trackID))
        showItemDetails(true);
}

void ChronellWidget::onItemSelectedForEdit(const TimelineID& storyboarditemID, const TimelineID& trackID)
{
    onItemSelected(storyboarditemID, trackID, true);
}

void ChronellWidget::onKeyframeSelected(const TimelineID& keyframeID, const TimelineID& camPathItemID,
                                        const TimelineID& trackID)
{
    if (!camPathItemID.empty())
        onItemSelected(camPathItemID, trackID, false);
    if (m_form->swDetails->currentWidget() == m_cameraPathSettings)
        m_cameraPathSettings->setCurrentKeyframe(keyframeID);
}

void ChronellWidget::onKeyframeSelectedForEdit(const TimelineID& keyframeID, const TimelineID& camPathItemID,
                                               const TimelineID& trackID)
{
    onKeyframeSelected(keyframeID, camPathItemID, trackID);
}

// Adding items

void ChronellWidget::onAddItem()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int type = action->data().toInt();
    if (type == 0)
        return;
    QToolButton* animations = m_form->tbAddAnimation;
    if (m_animationMenu->actions().contains(action) && animations->defaultAction() != action) {
        // setDefaultAction would enable the button without a storyboard.
        const bool enabled = animations->isEnabled();
        animations->setDefaultAction(action);
        animations->setEnabled(enabled);
        m_animationMenu->setDefaultAction(action);
    }
    onAddItem(static_cast<StoryboardItem::Type>(type));
}

void ChronellWidget::showNewItem(const TimelineID& itemId)
{
    // The checkpoint may have read the storyboard again.
    StoryboardQt* board = currentStoryboard();
    const TimelineID trackId = m_timelineView->trackOf(itemId);
    if (!board || !board->getItem(itemId) || trackId.empty())
        return;
    m_timelineView->rebuild();
    m_timelineView->ensureVisible(itemId, trackId);
    m_timelineView->selectItem(itemId, trackId);
}

void ChronellWidget::onAddItem(StoryboardItem::Type type)
{
    StoryboardQt* board = currentStoryboard();
    if (!board)
        return;
    ViewAdapter* adapter = m_model->viewAdapter();
    const TimelineViewInfo view = adapter ? adapter->getCurrentView() : TimelineViewInfo();
    StoryboardItem* added = board->addItem(type, m_currentItemId, board->playTime(), view);
    if (added) {
        const TimelineID itemId = added->getId();
        m_model->undoCheckpoint(L"Add storyboard item", m_currentStoryboardId);
        // The checkpoint may have read the storyboard again.
        board = currentStoryboard();
        added = board ? board->getItem(itemId) : nullptr;
        const TimelineID trackId = m_timelineView->trackOf(itemId);
        if (added && !trackId.empty()) {
            m_timelineView->rebuild();
            m_timelineView->ensureVisible(itemId, trackId);
            if (auto* path = dynamic_cast<CameraPathAnimation*>(added))
                m_timelineView->selectKeyframe(path->getLastKeyframeId(), itemId, trackId);
        }
    }
    showItemDetails(true);
}

} // namespace kvon
