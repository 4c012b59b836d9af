#include "TooltipManager.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Data/ToolTipProcessor.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <set>

namespace kvon {

TooltipManager::TooltipManager(BrivoView* view, ToolTipProcessor* processor) : m_view(view), m_processor(processor)
{
}

TooltipManager::~TooltipManager()
{
    RemoveAllTooltips();
}

std::recursive_mutex& TooltipManager::lock()
{
    static std::recursive_mutex tooltipLock;
    return tooltipLock;
}

void TooltipManager::AddToolTip(ToolTipUI* tooltip)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    m_tooltips.insert(tooltip);
}

void TooltipManager::RemoveToolTip(ToolTipUI* tooltip)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    m_tooltips.erase(tooltip);
}

void TooltipManager::RemoveAllTooltips()
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Taken out first: each window's destructor unregisters itself.
    std::set<ToolTipUI*> tooltips;
    tooltips.swap(m_tooltips);
    for (ToolTipUI* tooltip : tooltips)
        delete tooltip;
}

void TooltipManager::RefreshToolTip(const ClassFeatureID& id)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (ToolTipUI* tooltip = findToolTip(id))
        tooltip->refresh();
    m_lastViewPoint = ViewPoint();
}

ToolTipUI* TooltipManager::findToolTip(const ClassFeatureID& id) const
{
    if (id.classID == -1)
        return nullptr;
    for (ToolTipUI* tooltip : m_tooltips)
        if (tooltip->getFeatureId() == id)
            return tooltip;
    return nullptr;
}

ToolTipUI* TooltipManager::showTooltip(const ClassFeatureID& id, QWidget* parent, ToolTipUI::Appearance appearance)
{
    if (!m_processor)
        return nullptr;
    const QString text = QString::fromStdWString(m_processor->getToolTip(id));
    // A template whose values are all empty here ("<b>{Name}</b>") would
    // open an empty box.
    if (text.isEmpty() || ToolTipUI::ShowsNothing(text))
        return nullptr;
    return showTooltip(text, parent, appearance, id);
}

ToolTipUI* TooltipManager::showTooltip(const QString& text, QWidget* parent, ToolTipUI::Appearance appearance,
                                       const ClassFeatureID& id)
{
    std::lock_guard<std::recursive_mutex> guard(lock());

    if (ToolTipUI* existing = findToolTip(id)) {
        if (existing->getAppearance() == appearance || existing->getAppearance() == ToolTipUI::AppearanceSticky)
            return existing;
        // The close deletes it later; unlisted now, so that it is not found
        // again until then.
        RemoveToolTip(existing);
        existing->close();
    }

    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return nullptr;
    QWidget* owner = parent ? parent : static_cast<QWidget*>(app->MainWindow());
    const int controlBar =
        appearance == ToolTipUI::AppearanceHover ? BalloonInfo::ControlBarNone : BalloonInfo::ControlBarRight;
    ToolTipUI* tooltip = app->CreateJsToolTip(QString(), controlBar, owner);
    if (!tooltip)
        return nullptr;

    tooltip->setAttribute(Qt::WA_DeleteOnClose);
    tooltip->setFeatureId(id);
    if (m_offline)
        tooltip->setTextAndWait(text);
    else
        tooltip->setText(text);
    tooltip->setAppearance(appearance);

    if (appearance == ToolTipUI::AppearanceHover) {
        tooltip->setCloseOnMouseMoveEnabled(true);
        tooltip->setFadeOutDuration(1000);
    }

    // Right of and below the cursor; on the other side where the window
    // would leave the parent widget.
    QPoint position = QCursor::pos();
    if (parent) {
        const QPoint cursor = parent->mapFromGlobal(position);
        const QRect box(cursor, QSize(16, 16));
        int x = box.right();
        int y = box.bottom();
        if (parent->width() - box.right() < tooltip->width())
            x = box.left() - tooltip->width();
        x = std::max(x, 0);
        if (tooltip->height() + box.bottom() > parent->height())
            y = box.top() - tooltip->height();
        y = std::max(y, 0);
        position = parent->mapToGlobal(QPoint(x, y));
    }
    tooltip->move(position);

    if (appearance == ToolTipUI::AppearanceModal)
        tooltip->setWindowModality(Qt::WindowModal);
    tooltip->showToolTip();
    return tooltip;
}

void TooltipManager::showTooltips(bool show)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Copied: showing may run events that close and unlist a window.
    const std::set<ToolTipUI*> tooltips = m_tooltips;
    for (ToolTipUI* tooltip : tooltips) {
        if (show)
            tooltip->showToolTip();
        else
            tooltip->hide();
    }
}

void TooltipManager::beginOfflineMode()
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    // The frames are seen from where the camera stands now.
    const BrivoGraphicsContext* gc = m_view ? m_view->GetGC() : nullptr;
    m_offscreenCamera = gc ? std::make_unique<BrivoCamera>(*gc->camera()) : std::make_unique<BrivoCamera>();
    for (ToolTipUI* tooltip : m_tooltips)
        tooltip->hide();
    m_offline = true;
}

void TooltipManager::endOfflineMode()
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    m_offscreenCamera.reset();
    const std::set<ToolTipUI*> tooltips = m_tooltips;
    for (ToolTipUI* tooltip : tooltips)
        if (!tooltip->isToolTipHidden())
            tooltip->show();
    m_offline = false;
}

bool TooltipManager::isOfflineMode() const
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    return m_offline;
}

bool TooltipManager::autoPopupEnabled() const
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    return m_autoPopup;
}

void TooltipManager::setAutoPopupEnabled(bool enabled)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    m_autoPopup = enabled;
}

std::vector<Annotation> TooltipManager::pointsOfInterest() const
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    return m_pois;
}

QPointF TooltipManager::placeBox(double px, double py, double w, double h, double W, double H)
{
    // Beyond the far edge the box sits flush with it, even where it is wider
    // than the canvas; otherwise it keeps 10 pixels from the near edges.
    double x = 0.0, y = 0.0;
    if (px > W)
        x = W - (w + 10.0);
    else
        x = std::max(W - (px + 10.0) >= w + 10.0 ? px + 10.0 : px - (w + 10.0), 10.0);
    if (py > H)
        y = H - (h + 10.0);
    else
        y = std::max(py + h + 10.0 <= H ? py + 10.0 : py - (h + 10.0), 10.0);
    return QPointF(x, y);
}

void TooltipManager::updatePOIs(int width, int height)
{
    if (width <= 0 || height <= 0) {
        KVON_LOG(Log::Warning, "updatePOIs: invalid canvas size: " << width << "x" << height);
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(lock());
    const BrivoGraphicsContext* gc = m_view ? m_view->GetGC() : nullptr;
    const ICamera* camera = m_offline && m_offscreenCamera ? m_offscreenCamera.get() : (gc ? gc->camera() : nullptr);
    if (!camera)
        return;
    // Nothing moved: nothing to do.
    if (camera->viewPoint() == m_lastViewPoint)
        return;
    m_lastViewPoint = camera->viewPoint();
    refreshPOIs(*camera, width, height);
}

void TooltipManager::refreshPOIs(const ICamera& camera, int width, int height)
{
    if (m_autoPopup)
        autoPopup(camera);
    updatePositions(camera, width, height);
}

void TooltipManager::autoPopup(const ICamera& camera)
{
    std::set<ClassFeatureID> before;
    for (const Annotation& poi : m_pois)
        before.insert(poi.feature);

    m_pois.clear();
    KvonApplication* app = KvonApplication::Instance();
    KvonView* active = app ? app->ActiveDocumentView() : nullptr;
    const BrivoGraphicsContext* gc = m_view ? m_view->GetGC() : nullptr;
    if (active && active->proximityEnabled() && gc) {
        // Single precision, as the annotations keep their places.
        const Vec3d eyeD = camera.viewPoint().eye;
        const float ex = float(eyeD.x), ey = float(eyeD.y), ez = float(eyeD.z);
        std::vector<std::pair<float, const Annotation*>> near;
        const std::vector<BrivoGraphicsContext::AnnotationList> lists = gc->visibleAnnotationLists();
        for (const auto& list : lists)
            for (const Annotation& a : *list) {
                const float dx = a.position[0] - ex, dy = a.position[1] - ey, dz = a.position[2] - ez;
                const float d2 = dx * dx + dy * dy + dz * dz;
                if (d2 <= a.proximityRadius * a.proximityRadius
                    && camera.isInView(Vec3d(a.position[0], a.position[1], a.position[2])))
                    near.emplace_back(d2, &a);
            }
        std::stable_sort(near.begin(), near.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        if (near.size() > maxPointsOfInterest)
            near.resize(maxPointsOfInterest);
        for (const auto& n : near)
            m_pois.push_back(*n.second);
    }

    QWidget* parent = m_view ? m_view->window() : nullptr;
    for (const Annotation& poi : m_pois) {
        before.erase(poi.feature);
        if (findToolTip(poi.feature))
            continue;
        ToolTipUI* tooltip = showTooltip(poi.feature, parent, ToolTipUI::AppearanceHover);
        if (!tooltip)
            continue;
        // Pinned to its point: neither the mouse nor a drag moves it away.
        tooltip->setCloseOnMouseMoveEnabled(false);
        tooltip->setMovingEnabled(false);
        tooltip->setFadeInDuration(0);
        tooltip->setFadeOutDuration(0);
        if (m_offline)
            tooltip->hide();
    }
    for (const ClassFeatureID& gone : before) {
        ToolTipUI* tooltip = findToolTip(gone);
        if (tooltip && tooltip->getAppearance() == ToolTipUI::AppearanceHover) {
            RemoveToolTip(tooltip);
            tooltip->close();
        }
    }
}

void TooltipManager::updatePositions(const ICamera& camera, int width, int height)
{
    for (const Annotation& poi : m_pois) {
        ToolTipUI* tooltip = findToolTip(poi.feature);
        if (!tooltip || tooltip->isToolTipHidden() || tooltip->getAppearance() != ToolTipUI::AppearanceHover)
            continue;
        const Vec3d s =
            camera.world2Screen(Vec3d(poi.position[0], poi.position[1], poi.position[2]), width, height);
        const QPointF at = placeBox(std::round(s.x), std::round(s.y), tooltip->width(), tooltip->height(), width,
                                    height);
        tooltip->setStickyPos(QPoint(int(std::lround(at.x())), int(std::lround(at.y()))));
    }
}

void TooltipManager::PostprocessFrame(IImage& frame, double)
{
    if (frame.format() != IImage::RGBA8) {
        KVON_LOG(Log::Error, "Unsupported image format.");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(lock());
    const BrivoGraphicsContext* gc = m_view ? m_view->GetGC() : nullptr;
    if (!gc)
        return;
    const int width = int(frame.width()), height = int(frame.height());
    BrivoCamera camera = *gc->camera();
    camera.setViewportSize(width, height);
    refreshPOIs(camera, width, height);
    // Farthest first: nearer windows end up on top.
    for (auto poi = m_pois.rbegin(); poi != m_pois.rend(); ++poi) {
        ToolTipUI* tooltip = findToolTip(poi->feature);
        if (!tooltip || tooltip->isToolTipHidden() || tooltip->width() <= 0 || tooltip->height() <= 0)
            continue;
        const Vec3d s =
            camera.world2Screen(Vec3d(poi->position[0], poi->position[1], poi->position[2]), width, height);
        const QPointF at = placeBox(s.x, s.y, tooltip->width(), tooltip->height(), width, height);
        QImage picture(tooltip->size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&picture);
            // (Qt 5.15 folds high-quality antialiasing into Antialiasing.)
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                   | QPainter::SmoothPixmapTransform);
            painter.fillRect(picture.rect(), QApplication::palette().color(QPalette::Inactive, QPalette::Window));
            tooltip->render(&painter, QPoint(), QRegion(),
                            QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
        std::unique_ptr<IImage> overlay =
            ImageUtil::CreateImageFromQImage(picture.convertToFormat(QImage::Format_ARGB32));
        if (!overlay)
            continue;
        ImageUtil::BlendImage(frame, *overlay, int(at.x()), int(at.y()), 1.0f);
    }
    // A frame of another size must not leave the windows on screen where
    // they stood in it.
    if (!m_offline && (width != gc->width() || height != gc->height()) && gc->width() > 0 && gc->height() > 0)
        updatePositions(*gc->camera(), gc->width(), gc->height());
}

} // namespace kvon
