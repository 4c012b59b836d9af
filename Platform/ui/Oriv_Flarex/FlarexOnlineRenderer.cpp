#include "FlarexOnlineRenderer.h"

#include "BrivoViewBase.h"
#include "FlarexRenderCanvas.h"
#include "MovieRenderHost.h"

#include <algorithm>
#include <map>

namespace kvon {

namespace {

// Weak: the renderer ends with its last holder; the key is only compared.
std::map<const QWidget*, std::weak_ptr<FlarexOnlineRenderer>>& flarexOnlineRenderers()
{
    static std::map<const QWidget*, std::weak_ptr<FlarexOnlineRenderer>> renderers;
    return renderers;
}

} // namespace

std::shared_ptr<FlarexOnlineRenderer> FlarexOnlineRenderer::GetOrCreate(FlarexRenderCanvas& canvas, bool create)
{
    QWidget* widget = canvas.GetGraphicsCanvas();
    auto& renderers = flarexOnlineRenderers();
    // Drop the entries of renderers that ended: a later widget may reuse an address.
    for (auto it = renderers.begin(); it != renderers.end();)
        it = it->second.expired() ? renderers.erase(it) : std::next(it);
    if (const auto found = renderers.find(widget); found != renderers.end())
        return found->second.lock();
    if (!create)
        return {};
    auto renderer = std::make_shared<FlarexOnlineRenderer>(widget);
    renderers[widget] = renderer;
    return renderer;
}

FlarexOnlineRenderer::FlarexOnlineRenderer(QWidget* canvasWidget)
    : m_canvasWidget(canvasWidget)
{
}

// Hosts still added stay where they are: each belongs to its gizmo, which
// removes it before it goes.
FlarexOnlineRenderer::~FlarexOnlineRenderer() = default;

void FlarexOnlineRenderer::add(MovieRenderHost* host)
{
    if (!host || contains(host))
        return;
    m_hosts.push_back(host);
    host->attach(m_canvasWidget.data());
}

void FlarexOnlineRenderer::remove(MovieRenderHost* host)
{
    const auto found = std::find(m_hosts.begin(), m_hosts.end(), host);
    if (found == m_hosts.end())
        return;
    m_hosts.erase(found);
    host->attach(nullptr);
}

bool FlarexOnlineRenderer::contains(const MovieRenderHost* host) const
{
    return std::find(m_hosts.begin(), m_hosts.end(), host) != m_hosts.end();
}

void FlarexOnlineRenderer::layout()
{
    for (MovieRenderHost* host : m_hosts)
        host->layout();
}

} // namespace kvon
