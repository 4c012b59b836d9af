#include "KvonBrivoRenderer.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Widgets/BrivoView.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/KvonGyrantManager.h>
#include <GyrantUI/KvonResources.h>

#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>

#include <QLocale>

#include <cstring>

namespace kvon {

namespace {

constexpr double kRendererDegreesPerRadian = 57.29577951308232;

Vec3d kvonRendererVec(const Gyrant::Vector3& v)
{
    return Vec3d(v.x, v.y, v.z);
}

Gyrant::Vector3 kvonRendererVector(const Vec3d& v)
{
    return Gyrant::Vector3(v.x, v.y, v.z);
}

} // namespace

KvonBrivoRenderer::KvonBrivoRenderer(KvonGyrantManager* manager, BrivoView* view, BrivoGraphicsContext* device)
    : QtBrivoRenderer(device), m_manager(manager), m_view(view)
{
}

KvonBrivoRenderer::KvonBrivoRenderer(const KvonBrivoRenderer& other) = default;
KvonBrivoRenderer& KvonBrivoRenderer::operator=(const KvonBrivoRenderer& other) = default;
KvonBrivoRenderer::~KvonBrivoRenderer() = default;

bool KvonBrivoRenderer::Create()
{
    if (!m_manager)
        return false;
    if (!m_resources) {
        // The application's language, not Qt's default locale (which the
        // application keeps at C for number formats).
        const KvonApplication* application = KvonApplication::Instance();
        m_resources = std::make_shared<KvonResources>(application ? application->GetLocaleStr() : QLocale().name());
    }
    return QtBrivoRenderer::Create();
}

bool KvonBrivoRenderer::Destroy()
{
    const bool result = QtBrivoRenderer::Destroy();
    m_resources.reset();
    return result;
}

std::wstring KvonBrivoRenderer::LoadStringResource(int stringId)
{
    return m_resources ? m_resources->LoadStringResource(stringId) : std::wstring();
}

QList<QImage> KvonBrivoRenderer::AcquireImages(Gyrant::TextureID texture)
{
    return m_resources ? m_resources->AcquireImages(texture) : QList<QImage>();
}

bool KvonBrivoRenderer::SetCursorIcon(Gyrant::CursorID cursor)
{
    return m_view && m_resources && m_resources->SetCursorIcon(m_view, cursor);
}

bool KvonBrivoRenderer::SetCursorPosition(int x, int y)
{
    if (!m_manager || !m_view)
        return false;
    // One more than the mouse-ray query's height - y - 1.
    m_manager->setCursorPosition(QPoint(x, m_view->height() - y + 1));
    return true;
}

bool KvonBrivoRenderer::OpenMenu(Gyrant::MenuID menu)
{
    return m_manager && m_manager->showContextMenu(menu);
}

bool KvonBrivoRenderer::OpenUCSMenu(int, int)
{
    return false;
}

bool KvonBrivoRenderer::BeginMouseoverComponent(bool)
{
    return graphicsContext() != nullptr;
}

bool KvonBrivoRenderer::GetMouseoverComponent(const Gyrant::Vector2& point, Gyrant::Vector3& position,
                                               Gyrant::Vector3& normal)
{
    Gyrant::CameraOperations* operations = m_manager ? m_manager->cameraOperations() : nullptr;
    if (!operations)
        return false;
    Gyrant::CameraParameters camera;
    operations->QueryCameraParameters(camera);
    Gyrant::Vector3 hit;
    if (!Gyrant::PickScenePoint(operations, this, camera, int(point.x), int(point.y), hit, nullptr, nullptr))
        return false;
    // The look-at tool views the point from here: towards the camera.
    Gyrant::Vector3 towardsEye = operations->GetCurrentCamera().eye - hit;
    towardsEye.Normalize();
    position = hit;
    normal = towardsEye;
    return true;
}

bool KvonBrivoRenderer::EndMouseoverComponent()
{
    return true;
}

bool KvonBrivoRenderer::QueryMouseRaySceneIntersection(int x, int y, const Gyrant::Vector3&, const Gyrant::Vector3&,
                                                       Gyrant::Vector3& hit)
{
    if (!m_view)
        return false;
    Vec3d world;
    if (!m_view->hitTest(Vec<2, int>(x, m_view->height() - y - 1), -1, &world, nullptr))
        return false;
    hit = kvonRendererVector(world);
    return true;
}

bool KvonBrivoRenderer::QueryRaySceneIntersection(const Gyrant::Vector3& origin, const Gyrant::Vector3& direction,
                                                  Gyrant::Vector3& hit)
{
    Gyrant::Vector3 normal;
    return queryRay(origin, direction, hit, normal);
}

bool KvonBrivoRenderer::queryRay(const Gyrant::Vector3& origin, const Gyrant::Vector3& direction,
                                 Gyrant::Vector3& hit, Gyrant::Vector3& normal) const
{
    BrivoGraphicsContext* gc = graphicsContext();
    if (!gc)
        return false;
    Vec3d d = kvonRendererVec(direction);
    const double length = d.length();
    // Shorter than single precision resolves: no direction, no hit.
    if (!(length > 1.1920928955078125e-7))
        return false;
    d = d / length;
    ScenePick pick;
    const auto visible = [gc](int64_t layer, bool) { return gc->isLayerVisible(layer); };
    if (!gc->renderList()->pick(Ray(kvonRendererVec(origin), d), visible, pick))
        return false;
    hit = kvonRendererVector(pick.point);
    normal = kvonRendererVector(pick.normal);
    return true;
}

void KvonBrivoRenderer::postUpdate()
{
    if (m_view)
        m_view->postUpdate();
}

void KvonBrivoRenderer::suspendAnimation(bool suspend)
{
    if (m_view)
        m_view->SuspendKVONCameraUpdate(suspend);
}

void KvonBrivoRenderer::worldExtent(BBox<3, float>& box)
{
    if (auto* document = dynamic_cast<KvonView*>(m_view)) {
        BBox3d city; // empty: +infinity minimum, -infinity maximum
        document->cityExtentECEF(city);
        box = BBox<3, float>(Vec<3, float>(float(city.min.x), float(city.min.y), float(city.min.z)),
                             Vec<3, float>(float(city.max.x), float(city.max.y), float(city.max.z)));
        return;
    }
    if (BrivoGraphicsContext* gc = graphicsContext())
        gc->worldExtent(box);
}

void KvonBrivoRenderer::selectionExtent(BBox<3, float>& box)
{
    auto* documentView = dynamic_cast<KvonView*>(m_view);
    BrivoGraphicsContext* gc = graphicsContext();
    const KvonDocument* document = documentView ? documentView->Document() : nullptr;
    const std::shared_ptr<const SelectionSet> selection = document ? document->GetSelectionSet() : nullptr;
    if (!gc || !selection)
        return;
    std::vector<ObjectInfo> objects;
    for (ClassID cls : selection->getUsedClassIDs()) {
        std::vector<ClassFeatureID> ids;
        selection->queryClassFeatureIDs(cls, ids);
        for (const ClassFeatureID& id : ids)
            objects.emplace_back(cls, id.featureID);
    }
    if (objects.empty())
        return;
    // What is drawn of the selected features, in the scene's coordinates.
    BBox<3, float> drawn;
    gc->beginEdit(objects, nullptr, &drawn);
    gc->endEdit();
    if (!drawn.isEmpty())
        box = drawn;
}

void KvonBrivoRenderer::ApplyCamera(const Gyrant::CameraParameters& camera)
{
    ICanvas* canvas = m_view ? m_view->canvas() : nullptr;
    setCameraParameters(canvas ? canvas->getCamera() : nullptr, &camera);
}

void KvonBrivoRenderer::QueryCamera(Gyrant::CameraParameters& camera)
{
    ICanvas* canvas = m_view ? m_view->canvas() : nullptr;
    ICamera* source = canvas ? canvas->getCamera() : nullptr;
    if (!source)
        return;
    const ViewPoint& viewPoint = source->viewPoint();
    camera.eye = kvonRendererVector(viewPoint.eye);
    camera.target = kvonRendererVector(viewPoint.target);
    camera.up = kvonRendererVector(viewPoint.up);
    camera.pivot = camera.target;
    // The core's angles are between the view axis and a side: half the
    // camera's field of view (the whole one doubled every extent it measures).
    camera.leftAngle = camera.rightAngle = source->horizontalFieldOfView() / 2.0 * kRendererDegreesPerRadian;
    camera.topAngle = camera.bottomAngle = source->verticalFieldOfView() / 2.0 * kRendererDegreesPerRadian;
    camera.projectionBlend = 0.0;
}

Gyrant::DynamicIcon2D* KvonBrivoRenderer::CreateSceneScreenshot(int width, int height,
                                                                const Gyrant::CameraParameters& camera)
{
    const QImage texture = createSceneThumbnail(&camera, width, height);
    if (texture.isNull())
        return nullptr;
    // Screenshots come top row first, as icons show them.
    return CreateDynamicIcon(texture, false);
}

QImage KvonBrivoRenderer::createSceneThumbnail(const Gyrant::CameraParameters* camera, int width, int height) const
{
    BrivoGraphicsContext* gc = graphicsContext();
    if (!gc || !camera || width <= 0 || height <= 0)
        return QImage();
    // Drawn at the requested size only: no larger than the view itself.
    if (gc->width() < width || gc->height() < height)
        return QImage();
    const Gyrant::CameraParameters parameters = *camera;
    BrivoCamera thumbnailCamera;
    setCameraParameters(&thumbnailCamera, &parameters);
    const std::unique_ptr<IImage> shot = gc->screenShot(unsigned(width), unsigned(height), &thumbnailCamera);
    return shot ? ImageUtil::CreateOpaqueQImage(*shot, width, height) : QImage();
}

void KvonBrivoRenderer::setCameraParameters(ICamera* camera, const Gyrant::CameraParameters* parameters) const
{
    if (!m_view || !m_view->canvas() || !camera || !parameters)
        return;
    camera->setViewPoint(ViewPoint(kvonRendererVec(parameters->eye), kvonRendererVec(parameters->target),
                                   kvonRendererVec(parameters->up)));
}

KvonGyrantManager* KvonBrivoRenderer::gyrantManager() const
{
    return m_manager;
}

BrivoView* KvonBrivoRenderer::view() const
{
    return m_view;
}

BrivoGraphicsContext* KvonBrivoRenderer::graphicsContext() const
{
    return m_view ? m_view->GetGC() : nullptr;
}

} // namespace kvon
