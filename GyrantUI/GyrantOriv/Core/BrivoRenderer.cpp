#include "BrivoRenderer.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>

#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

namespace Gyrant {

BrivoRenderer::BrivoRenderer(kvon::BrivoGraphicsContext* device) : m_device(device) {}

BrivoRenderer::~BrivoRenderer() = default;

bool BrivoRenderer::Create()
{
    if (!m_device)
        return false;
    m_created = true;
    return true;
}

bool BrivoRenderer::Destroy()
{
    m_dynamicTextures.clear();
    m_inScene = false;
    m_created = false;
    return true;
}

bool BrivoRenderer::DestroyIcon(DynamicIcon2D*& icon)
{
    if (!icon)
        return false;
    const auto it = m_dynamicTextures.find(icon->GetId());
    if (it == m_dynamicTextures.end())
        return false;
    m_dynamicTextures.erase(it);
    delete icon;
    icon = nullptr;
    return true;
}

bool BrivoRenderer::ProjectToScreen(const Vector3& world, Vector2& pixel)
{
    if (!m_device || !m_sceneCamera || m_device->width() <= 0 || m_device->height() <= 0)
        return false;
    const kvon::Vec3d screen =
        m_sceneCamera->world2Screen(kvon::Vec3d(world.x, world.y, world.z), m_device->width(), m_device->height());
    if (!(screen.z > 0.0))
        return false;
    pixel = Vector2(screen.x, m_device->height() - screen.y);
    return true;
}

void BrivoRenderer::SetSceneCamera(kvon::BrivoCamera* camera)
{
    m_sceneCamera = camera;
}

kvon::BrivoCamera* BrivoRenderer::sceneCamera() const
{
    return m_sceneCamera;
}

void BrivoRenderer::setLocalOrigin(double x, double y, double z)
{
    m_localOrigin = Vector3(x, y, z);
}

const Vector3& BrivoRenderer::localOrigin() const
{
    return m_localOrigin;
}

bool BrivoRenderer::BeginScene()
{
    if (!m_device || !m_created || m_inScene)
        return false;
    m_inScene = true;
    return true;
}

bool BrivoRenderer::EndScene()
{
    if (!m_inScene)
        return false;
    m_inScene = false;
    return true;
}

bool BrivoRenderer::inScene() const
{
    return m_inScene;
}

DynamicIcon2D* BrivoRenderer::CreateDynamicIcon(const QImage& texture, bool flip)
{
    if (texture.isNull())
        return nullptr;
    const int id = m_nextDynamicId++;
    m_dynamicTextures[id] = texture;
    auto* icon = new DynamicIcon2D(id);
    icon->SetSize(texture.width(), texture.height());
    icon->flipVertically = flip;
    return icon;
}

QImage BrivoRenderer::LookupDynamicTexture(int id) const
{
    const auto it = m_dynamicTextures.find(id);
    return it == m_dynamicTextures.end() ? QImage() : it->second;
}

kvon::BrivoGraphicsContext* BrivoRenderer::device() const
{
    return m_device;
}

} // namespace Gyrant
