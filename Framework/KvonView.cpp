#include "KvonView.h"

#include <Framework/DynamicSky/SunAndSky.h>
#include <Framework/HomeViewController.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Utils/CRSHelper.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Geo/Geocentric.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QCloseEvent>
#include <QDebug>

#include <cmath>

namespace kvon {

namespace {

std::shared_ptr<api::HighlightingManager> kvonViewNewHighlightingManager()
{
    return std::make_shared<api::HighlightingManager>(nullptr, nullptr, nullptr);
}

} // namespace

KvonView::KvonView(QWidget* parent)
    : BrivoView(parent), m_dragDropEventHandlers(this), m_highlightingManager(kvonViewNewHighlightingManager())
{
    setAcceptDrops(true);
}

KvonView::~KvonView()
{
    m_homeViewController.reset();
    m_document = nullptr;
}

KvonDocument* KvonView::Document()
{
    return m_document;
}

const KvonDocument* KvonView::Document() const
{
    return m_document;
}

KvonModel* KvonView::Model() const
{
    return m_document ? m_document->Model() : nullptr;
}

Database* KvonView::Db() const
{
    KvonModel* model = Model();
    return model ? model->Db() : nullptr;
}

void KvonView::SetDocument(KvonDocument* doc)
{
    if (!testAttribute(Qt::WA_WState_Created)) {
        KVON_LOG(5, "View window must be created before initializing document.");
        return;
    }
    if (doc == m_document)
        return;
    if (!doc) {
        m_document->DetachView();
        m_document = nullptr;
        return;
    }
    if (m_document) {
        qDebug("Error: Document being set on a view that already has a document.");
        return;
    }

    m_document = doc;
    // Made for this document: it follows the document's file changes.
    m_sunAndSky = std::make_unique<SunAndSky>(this);

    // The navigation tool takes the view again, now with a document.
    if (auto* nav = dynamic_cast<NavToolBase*>(CurrentTool())) {
        nav->detachView();
        nav->attachView(this);
    }

    SuspendKVONCameraUpdate(true);
    KvonModel* model = doc->Model();
    SetTooltipManager(model ? model->getToolTipProcessor() : nullptr);
    LoadCityGraphics();
    ResetViewPoint();
    m_homeViewController = std::make_unique<HomeViewController>(this);
    SuspendKVONCameraUpdate(false);

    m_crsHelper = std::make_shared<CRSHelper>(this);

    connect(doc, &KvonDocument::UndoCompleted, this, &KvonView::OnUndoCompleted);
    connect(doc, &KvonDocument::RedoCompleted, this, &KvonView::OnRedoCompleted);

    doc->AttachView(this);
}

void KvonView::LoadCityGraphics()
{
    KvonModel* model = Model();
    if (!model)
        return;
    if (BrivoGraphicsContext* gc = GetGC())
        model->RegisterTileCache(gc);
    update();
}

DragDropEventHandlers& KvonView::dragDropEventHandlers()
{
    return m_dragDropEventHandlers;
}

std::shared_ptr<api::HighlightingManager> KvonView::getHighlightingManager() const
{
    return m_highlightingManager;
}

void KvonView::onUserCsHasChanged()
{
    m_crsHelper = std::make_shared<CRSHelper>(this);
}

void KvonView::cityExtentECEF(BBox3d& box) const
{
    const KvonModel* model = Model();
    const Database* db = model ? model->Db() : nullptr;
    if (!db)
        return;
    const BBox2d extent = model->getExtent();
    if (extent.isEmpty())
        return;

    double x[2] = {extent.min.x, extent.max.x};
    double y[2] = {extent.min.y, extent.max.y};
    double z[2] = {0.0, 0.0};
    const std::shared_ptr<SRSCoordSys> cs = db->GetCoordinateSystem();
    if (cs && !cs->IsArbitrary()) {
        const std::shared_ptr<SRSTransform> toLL = SRSTransform::Create(cs, SRSCoordSys::LL84());
        if (toLL && toLL->TransformPoints(x, y, z, 2)) {
            BBox3d geocentric;
            geocentric.extend(Geocentric::FromGeodetic(x[0], y[0], 0.0));
            geocentric.extend(Geocentric::FromGeodetic(x[1], y[1], 0.0));
            box = geocentric;
            return;
        }
    }
    // A model without a known place on the earth is shown in its own coordinates.
    box = BBox3d(Vec3d(x[0], y[0], 0.0), Vec3d(x[1], y[1], 0.0));
}

void KvonView::ResetViewPoint()
{
    BBox3d box;
    cityExtentECEF(box);
    if (box.isValid())
        setViewPoint(ViewPoint::CreateOverviewPerspective(box, true, 0.0));
}

void KvonView::setViewPoint(const ViewPoint& viewPoint)
{
    if (auto* nav = dynamic_cast<NavToolBase*>(CurrentTool()))
        nav->SetViewPoint(viewPoint);
}

ViewPoint KvonView::getCurrentView() const
{
    const BrivoGraphicsContext* gc = GetGC();
    return gc ? gc->viewPoint() : ViewPoint();
}

void KvonView::saveState()
{
    if (!m_document || !m_homeViewController)
        return;
    m_homeViewController->saveHomeViewPoint();
}

void KvonView::updateHomeCameraViewPoint()
{
    if (!m_homeViewController)
        return;
    const ViewPoint previous = m_homeViewController->homeViewPoint();
    m_homeViewController->loadHomeViewPoint();
    if (m_homeViewController->homeViewPoint() == previous)
        return;
    // The new home becomes the navigation home; the camera stays where it is.
    const ViewPoint camera = getCurrentView();
    setInitialView();
    setViewPoint(camera);
}

void KvonView::setInitialView()
{
    if (m_homeViewController && m_homeViewController->isHomeViewPointValid())
        setViewPoint(m_homeViewController->homeViewPoint());
    else
        ResetViewPoint();
}

HomeViewController* KvonView::homeViewController() const
{
    return m_homeViewController.get();
}

SunAndSky* KvonView::sunAndSky() const
{
    return m_sunAndSky.get();
}

bool KvonView::ShowRoadCurvePropertiesView(bool)
{
    return false;
}

bool KvonView::ShowLogView(bool)
{
    return false;
}

HUDBaseGizmo* KvonView::HUD()
{
    return nullptr;
}

void KvonView::OnUndoCompleted()
{
    ensureValidSelectionSet();
}

void KvonView::OnRedoCompleted()
{
    ensureValidSelectionSet();
}

void KvonView::ensureValidSelectionSet()
{
    if (!m_document)
        return;
    const std::shared_ptr<SelectionSet> selection = m_document->GetSelectionSet();
    const Database* db = Db();
    if (!selection || !db)
        return;
    std::vector<ClassFeatureID> selected;
    selection->queryClassFeatureIDs(-1, selected);
    std::vector<ClassFeatureID> kept;
    for (const ClassFeatureID& id : selected) {
        DatabaseTable table(db, id.classID);
        if (table.isValid() && table.queryID(id.featureID))
            kept.push_back(id);
    }
    if (kept.size() == selected.size())
        return;
    if (kept.empty())
        selection->clear();
    else
        selection->combineFeatures(api::SelectionSet::Replace, kept);
}

void KvonView::PostInitialize()
{
    BrivoView::PostInitialize();
    m_highlightingManager->setCanvas(canvas());
}

void KvonView::UnInitialize()
{
    m_crsHelper.reset();
    m_homeViewController.reset();
    m_highlightingManager = kvonViewNewHighlightingManager();
    BrivoView::UnInitialize();
}

void KvonView::closeEvent(QCloseEvent* event)
{
    if (m_document) {
        KvonModel* model = Model();
        if (BrivoGraphicsContext* gc = GetGC(); model && gc)
            model->UnregisterTileCache(gc);
        m_document->SaveUIState();
    }
    SetDocument(nullptr);
    BrivoView::closeEvent(event);
}

void KvonView::dragEnterEvent(QDragEnterEvent* event)
{
    m_dragDropEventHandlers.dragEnterEvent(event);
}

void KvonView::dragMoveEvent(QDragMoveEvent* event)
{
    m_dragDropEventHandlers.dragMoveEvent(event);
}

void KvonView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dragDropEventHandlers.dragLeaveEvent(event);
}

void KvonView::dropEvent(QDropEvent* event)
{
    m_dragDropEventHandlers.dropEvent(event);
}

} // namespace kvon
