#include "WatermarkUi.h"

#include <Framework/KvonView.h>
#include <Framework/Model/WatermarksUi.h>
#include <Framework/Widgets/WatermarkGizmo.h>

#include <Oriv_Image/IImage.h>
#include <Oriv_Json/Dom.h>

namespace kvon {

namespace {

bool watermarkUiFraction(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

} // namespace

WatermarkUi::WatermarkUi(KvonView* view, WatermarksUi* owner, std::unique_ptr<Watermark> watermark)
    : QObject(owner), m_view(view), m_owner(owner), m_watermark(std::move(watermark))
{
    connect(this, &WatermarkUi::sourceUriChanged, this, &WatermarkUi::onWatermarkChanged);
    connect(this, &WatermarkUi::positionChanged, this, &WatermarkUi::onWatermarkChanged);
    connect(this, &WatermarkUi::sizeChanged, this, &WatermarkUi::onWatermarkChanged);
    connect(this, &WatermarkUi::anchorChanged, this, &WatermarkUi::onWatermarkChanged);
    connect(this, &WatermarkUi::opacityChanged, this, &WatermarkUi::onWatermarkChanged);
    connect(this, &WatermarkUi::visibilityChanged, this, &WatermarkUi::onWatermarkChanged);
}

WatermarkUi::~WatermarkUi()
{
    deleteGizmo();
}

QString WatermarkUi::name() const
{
    return QString::fromStdWString(m_watermark->getName());
}

QString WatermarkUi::sourceUri() const
{
    return QString::fromStdWString(m_watermark->getSourceUri());
}

std::shared_ptr<const IImage> WatermarkUi::image() const
{
    return m_watermark->image;
}

WatermarkUi::Anchor WatermarkUi::imageAnchor() const
{
    return m_watermark->anchor;
}

float WatermarkUi::opacity() const
{
    return float(m_watermark->opacity);
}

Vec2f WatermarkUi::position() const
{
    return m_watermark->position;
}

Vec2f WatermarkUi::size() const
{
    return m_watermark->size;
}

bool WatermarkUi::visible() const
{
    return m_watermark->visible;
}

bool WatermarkUi::selected() const
{
    return m_watermark->selected;
}

void WatermarkUi::setSelected(bool selected)
{
    m_watermark->selected = selected;
}

void WatermarkUi::setName(const QString& name, bool commitChange)
{
    const QString oldName = this->name();
    if (!m_watermark->setName(name.toStdWString()))
        return;
    // First, so that the collection makes the name unique before the files
    // are written under it.
    Q_EMIT nameChanged(this->name(), oldName);
    if (commitChange)
        commit(QStringLiteral("Edit watermark name"));
}

bool WatermarkUi::setSourceUri(const QString& path, bool commitChange)
{
    if (!m_watermark->setSourceUri(path.toStdWString()))
        return false;
    if (commitChange)
        commit(QStringLiteral("Edit watermark image"));
    Q_EMIT sourceUriChanged(path);
    return true;
}

void WatermarkUi::setImageAnchor(Anchor anchor, bool commitChange)
{
    if (anchor == m_watermark->anchor)
        return;
    m_watermark->anchor = anchor;
    if (commitChange)
        commit(QStringLiteral("Edit watermark anchor"));
    Q_EMIT anchorChanged(short(anchor));
}

void WatermarkUi::setOpacity(float opacity, bool commitChange)
{
    if (opacity == float(m_watermark->opacity) || !watermarkUiFraction(opacity))
        return;
    m_watermark->opacity = opacity;
    if (commitChange)
        commit(QStringLiteral("Edit watermark transparency"));
    Q_EMIT opacityChanged(opacity);
}

void WatermarkUi::setPosition(const Vec2f& position, bool commitChange)
{
    const Vec2f& current = m_watermark->position;
    if ((position.x == current.x && position.y == current.y) || !watermarkUiFraction(position.x) ||
        !watermarkUiFraction(position.y))
        return;
    m_watermark->position = position;
    if (commitChange)
        commit(QStringLiteral("Edit watermark position"));
    Q_EMIT positionChanged(position);
}

void WatermarkUi::setSize(const Vec2f& size, bool commitChange)
{
    const Vec2f& current = m_watermark->size;
    if ((size.x == current.x && size.y == current.y) || !watermarkUiFraction(size.x) ||
        !watermarkUiFraction(size.y))
        return;
    m_watermark->size = size;
    if (commitChange)
        commit(QStringLiteral("Edit watermark size"));
    Q_EMIT sizeChanged(size);
}

void WatermarkUi::setVisible(bool visible, bool commitChange)
{
    if (visible == m_watermark->visible)
        return;
    m_watermark->visible = visible;
    if (m_gizmo) {
        if (visible)
            m_gizmo->Show();
        else
            m_gizmo->Hide();
    }
    if (commitChange)
        commit(QStringLiteral("Toggle watermark visibility"));
    Q_EMIT visibilityChanged(visible);
}

void WatermarkUi::onWatermarkChanged()
{
    update();
    Q_EMIT watermarkChanged(name());
}

bool WatermarkUi::toDom(Dom& dom) const
{
    return m_watermark->toDom(dom);
}

bool WatermarkUi::fromDom(const Dom& dom)
{
    return m_watermark->fromDom(dom);
}

void WatermarkUi::createGizmo()
{
    deleteGizmo();
    if (!m_view || !m_watermark->image)
        return;
    WatermarkGizmo::Layout layout;
    layout.image = m_watermark->image;
    layout.anchor = m_watermark->anchor;
    layout.sizeMode = m_watermark->sizeMode;
    layout.position = m_watermark->position;
    layout.size = m_watermark->size;
    layout.opacity = m_watermark->opacity;
    m_gizmo = new WatermarkGizmo(m_view, layout);
    m_view->AddCanvasGizmo(m_gizmo);
    if (m_watermark->visible)
        m_gizmo->Show();
    else
        m_gizmo->Hide();
    m_view->update();
}

void WatermarkUi::deleteGizmo()
{
    if (!m_gizmo)
        return;
    if (m_view) {
        m_view->RemoveCanvasGizmo(m_gizmo);
        m_view->update();
    }
    delete m_gizmo;
    m_gizmo = nullptr;
}

void WatermarkUi::update()
{
    createGizmo();
}

void WatermarkUi::commit(const QString& undoText)
{
    if (m_owner)
        m_owner->commitChanges(undoText);
}

} // namespace kvon
