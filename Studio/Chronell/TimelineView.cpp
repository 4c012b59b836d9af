#include "TimelineView.h"

#include <Oriv_Chronell/StoryboardQt.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {
const int kItemIdKey = 0;
const double kTrackHeight = 28.0;
} // namespace

TimelineView::TimelineView(QWidget* parent)
    : QGraphicsView(parent), m_resolutions{0.1, 0.5, 1, 2, 5, 10, 30, 60, 90, 120, 300, 600}, m_resolution(4)
{
    setScene(new QGraphicsScene(this));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rebuild();
}

TimelineView::~TimelineView() = default;

const TimelineID& TimelineView::CameraTrackId()
{
    static const TimelineID id("camera");
    return id;
}

void TimelineView::setStoryboard(StoryboardQt* storyboard)
{
    for (auto& connection : m_boardChanged)
        disconnect(connection);
    m_storyboard = storyboard;
    m_selectedItem.clear();
    m_selectedKeyframe.clear();
    if (storyboard) {
        m_boardChanged[0] = connect(storyboard, &StoryboardQt::durationChanged, this, &TimelineView::rebuild);
        m_boardChanged[1] = connect(storyboard, &StoryboardQt::propertyChanged, this, &TimelineView::rebuild);
        m_boardChanged[2] = connect(storyboard, &StoryboardQt::playTimeChanged, this, &TimelineView::onPlayTime);
    }
    rebuild();
}

StoryboardQt* TimelineView::storyboard() const
{
    return m_storyboard;
}

const std::vector<double>& TimelineView::getTimeResolutions() const
{
    return m_resolutions;
}

double TimelineView::getTimeResolution() const
{
    return m_resolutions[static_cast<size_t>(m_resolution)];
}

void TimelineView::zoomToTimeResolution(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return;
    int best = 0;
    for (int i = 1; i < static_cast<int>(m_resolutions.size()); ++i) {
        if (std::abs(m_resolutions[static_cast<size_t>(i)] - seconds) <
            std::abs(m_resolutions[static_cast<size_t>(best)] - seconds))
            best = i;
    }
    setResolutionIndex(best);
}

bool TimelineView::canZoomIn() const
{
    return m_resolution > 0;
}

bool TimelineView::canZoomOut() const
{
    return m_resolution + 1 < static_cast<int>(m_resolutions.size());
}

void TimelineView::zoomIn()
{
    if (canZoomIn())
        setResolutionIndex(m_resolution - 1);
}

void TimelineView::zoomOut()
{
    if (canZoomOut())
        setResolutionIndex(m_resolution + 1);
}

void TimelineView::zoomExtends()
{
    const double duration = m_storyboard ? m_storyboard->duration() : 0.0;
    const double width = std::max(1, viewport()->width());
    int chosen = static_cast<int>(m_resolutions.size()) - 1;
    for (int i = 0; i < static_cast<int>(m_resolutions.size()); ++i) {
        if (duration / m_resolutions[static_cast<size_t>(i)] * kStepWidth <= width) {
            chosen = i;
            break;
        }
    }
    setResolutionIndex(chosen);
}

void TimelineView::setResolutionIndex(int index)
{
    m_resolution = index;
    rebuild();
    // Reported also when unchanged, so that a listener showing another
    // value comes back in step.
    Q_EMIT zoomTimeResolutionChanged(getTimeResolution());
}

void TimelineView::followPlayPosition(bool follow)
{
    if (m_follow == follow)
        return;
    m_follow = follow;
    Q_EMIT followPlayPositionHasChanged(follow);
}

void TimelineView::rebuild()
{
    QGraphicsScene* s = scene();
    s->clear();
    m_playLine = nullptr;
    const double pixelsPerSecond = kStepWidth / getTimeResolution();
    const double duration = m_storyboard ? m_storyboard->duration() : 0.0;
    const double width = std::max(duration * pixelsPerSecond, 1.0);
    for (double x = 0; x <= width + 0.5; x += kStepWidth)
        s->addLine(x, 0, x, 6, QPen(Qt::gray));
    if (m_storyboard) {
        for (StoryboardItem* item : m_storyboard->getItems()) {
            const QRectF bar(item->getStartTime() * pixelsPerSecond, 10,
                             std::max(item->getDuration() * pixelsPerSecond, 2.0), kTrackHeight - 4);
            QGraphicsRectItem* rect =
                s->addRect(bar, QPen(Qt::darkGray),
                           QBrush(item->getId() == m_selectedItem ? QColor(90, 140, 220) : QColor(160, 180, 200)));
            rect->setData(kItemIdKey, QString::fromStdString(item->getId()));
            auto* label = new QGraphicsSimpleTextItem(QString::fromStdString(item->getName()), rect);
            label->setPos(bar.topLeft() + QPointF(3, 3));
        }
        const double x = m_storyboard->playTime() * pixelsPerSecond;
        m_playLine = s->addLine(x, 0, x, 10 + kTrackHeight, QPen(Qt::red));
    }
    s->setSceneRect(QRectF(0, 0, width + kStepWidth, 12 + kTrackHeight));
}

void TimelineView::onPlayTime(double seconds)
{
    if (!m_playLine)
        return;
    const double x = seconds * kStepWidth / getTimeResolution();
    m_playLine->setLine(x, 0, x, 10 + kTrackHeight);
    if (m_follow)
        centerOn(m_playLine);
}

TimelineID TimelineView::trackOf(const TimelineID& itemId) const
{
    if (!m_storyboard || itemId.empty() || !m_storyboard->getItem(itemId))
        return TimelineID();
    return CameraTrackId();
}

QGraphicsItem* TimelineView::barOf(const TimelineID& itemId) const
{
    const QString key = QString::fromStdString(itemId);
    for (QGraphicsItem* item : scene()->items()) {
        if (item->data(kItemIdKey).toString() == key)
            return item;
    }
    return nullptr;
}

void TimelineView::ensureVisible(const TimelineID& itemId, const TimelineID& trackId)
{
    if (trackOf(itemId) != trackId || itemId.empty())
        return;
    if (QGraphicsItem* bar = barOf(itemId))
        QGraphicsView::ensureVisible(bar);
}

void TimelineView::selectKeyframe(const TimelineID& keyframeId, const TimelineID& itemId, const TimelineID& trackId)
{
    if (trackOf(itemId) != trackId)
        return;
    m_selectedItem = itemId;
    m_selectedKeyframe = keyframeId;
    rebuild();
    Q_EMIT keyframeSelected(keyframeId, itemId, trackId);
}

void TimelineView::selectItem(const TimelineID& itemId, const TimelineID& trackId)
{
    if (trackOf(itemId) != trackId)
        return;
    m_selectedItem = itemId;
    m_selectedKeyframe.clear();
    rebuild();
    Q_EMIT itemSelected(itemId, trackId);
}

TimelineID TimelineView::itemAt(const QPoint& pos) const
{
    for (QGraphicsItem* item : items(pos)) {
        for (QGraphicsItem* at = item; at; at = at->parentItem()) {
            const QString id = at->data(kItemIdKey).toString();
            if (!id.isEmpty())
                return id.toStdString();
        }
    }
    return TimelineID();
}

void TimelineView::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    const TimelineID id = itemAt(event->pos());
    m_selectedItem = id;
    m_selectedKeyframe.clear();
    Q_EMIT itemSelected(id, trackOf(id));
    rebuild();
}

void TimelineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
    const TimelineID id = itemAt(event->pos());
    Q_EMIT itemSelectedForEdit(id, trackOf(id));
}

} // namespace kvon
