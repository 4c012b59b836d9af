#include <Oriv_Visualization/AnnoAPI.h>

#include <Oriv_Visualization/ICamera.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <cmath>

namespace kvon {

AnnoAPI::AnnoAPI() = default;
AnnoAPI::~AnnoAPI() = default;

AnnoID AnnoAPI::add(const AnnoConfig& config, const Vec3d& anchor)
{
    const AnnoID id = m_next++;
    Label& label = m_labels[id];
    label.config = config;
    label.anchor = anchor;
    ++m_revision;
    return id;
}

AnnoAPI::Label* AnnoAPI::find(AnnoID id)
{
    const auto found = m_labels.find(id);
    return found == m_labels.end() ? nullptr : &found->second;
}

AnnoID AnnoAPI::addAnno(const AnnoConfig& config, const Vec3d& point)
{
    return add(config, point);
}

AnnoID AnnoAPI::addAnno(const AnnoConfig& config, const Vec3d& from, const Vec3d& to, bool)
{
    return add(config, (from + to) * 0.5);
}

AnnoID AnnoAPI::addAnno(const AnnoConfig& config, const ArcDef& arc)
{
    const AnnoID id = add(config, arc.centre);
    updatePosition(id, arc);
    return id;
}

void AnnoAPI::removeAnno(AnnoID& id)
{
    m_callbacks.erase(id);
    if (m_labels.erase(id))
        ++m_revision;
    id = InvalidID;
}

bool AnnoAPI::updateContent(AnnoID id, const std::wstring& content)
{
    Label* label = find(id);
    if (!label)
        return false;
    if (label->content != content) {
        label->content = content;
        ++m_revision;
    }
    return true;
}

bool AnnoAPI::updatePosition(AnnoID id, const Vec3d& point)
{
    Label* label = find(id);
    if (!label)
        return false;
    label->anchor = point;
    ++m_revision;
    return true;
}

bool AnnoAPI::updatePosition(AnnoID id, const std::vector<Vec3d>& points)
{
    if (points.empty())
        return find(id) != nullptr;
    double total = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        total += (points[i] - points[i - 1]).length();
    Vec3d middle = points.front();
    double walked = 0.0;
    for (size_t i = 1; i < points.size(); ++i) {
        const double step = (points[i] - points[i - 1]).length();
        if (step > 0.0 && walked + step >= total * 0.5) {
            middle = points[i - 1] + (points[i] - points[i - 1]) * ((total * 0.5 - walked) / step);
            break;
        }
        walked += step;
    }
    return updatePosition(id, middle);
}

bool AnnoAPI::updatePosition(AnnoID id, const ArcDef& arc)
{
    // Inside the corner, a third of the shorter arm out along the bisector.
    const double a = arc.from.length(), b = arc.to.length();
    Vec3d anchor = arc.centre + arc.offset;
    if (a > 0.0 && b > 0.0)
        anchor += (arc.from / a + arc.to / b).normalized() * (std::min(a, b) / 3.0);
    return updatePosition(id, anchor);
}

bool AnnoAPI::showOrHideAnno(AnnoID id, bool show)
{
    Label* label = find(id);
    if (!label)
        return false;
    if (label->shown != show) {
        label->shown = show;
        ++m_revision;
    }
    return true;
}

bool AnnoAPI::showAnno(AnnoID id)
{
    return showOrHideAnno(id, true);
}

bool AnnoAPI::hideAnno(AnnoID id)
{
    return showOrHideAnno(id, false);
}

bool AnnoAPI::isValid(AnnoID id) const
{
    return m_labels.count(id) != 0;
}

bool AnnoAPI::isShown(AnnoID id) const
{
    const auto found = m_labels.find(id);
    return found != m_labels.end() && found->second.shown;
}

std::wstring AnnoAPI::content(AnnoID id) const
{
    const auto found = m_labels.find(id);
    return found == m_labels.end() ? std::wstring() : found->second.content;
}

Vec3d AnnoAPI::anchor(AnnoID id) const
{
    const auto found = m_labels.find(id);
    return found == m_labels.end() ? Vec3d() : found->second.anchor;
}

const AnnoConfig* AnnoAPI::config(AnnoID id) const
{
    const auto found = m_labels.find(id);
    return found == m_labels.end() ? nullptr : &found->second.config;
}

std::vector<std::wstring> AnnoAPI::shownContents() const
{
    std::vector<std::wstring> out;
    for (const auto& entry : m_labels)
        if (entry.second.shown && !entry.second.content.empty())
            out.push_back(entry.second.content);
    return out;
}

namespace {

QFont annoLabelFont(QFont font)
{
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

} // namespace

bool AnnoAPI::labelBox(const Label& label, const QFontMetrics& metrics, QRect& box) const
{
    if (!label.shown || !m_lastCamera)
        return false;
    const Vec3d pixel = m_lastCamera->world2Screen(label.anchor, m_lastWidth, m_lastHeight);
    if (pixel.z <= 0.0 || !std::isfinite(pixel.x) || !std::isfinite(pixel.y))
        return false;
    const QStringList lines = QString::fromStdWString(label.content).split(QLatin1Char('\n'));
    int textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const QSize size(textWidth + 8, metrics.height() * lines.size() + 4);
    QPoint topLeft(int(pixel.x) - size.width() / 2, int(pixel.y) - size.height() / 2);
    if (label.config.alignmentMode == 2)
        topLeft.ry() = int(pixel.y) - size.height() - 4;
    box = QRect(topLeft, size);
    return true;
}

void AnnoAPI::paint(QPainter& painter, const ICamera& camera, int width, int height) const
{
    // Kept for the screen boxes asked between frames: the camera belongs to
    // the canvas that owns these labels.
    m_lastCamera = &camera;
    m_lastWidth = width;
    m_lastHeight = height;
    const QFont font = annoLabelFont(painter.font());
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    for (const auto& entry : m_labels) {
        const Label& label = entry.second;
        QRect box;
        if (label.content.empty() || !labelBox(label, metrics, box))
            continue;
        const QStringList lines = QString::fromStdWString(label.content).split(QLatin1Char('\n'));
        painter.fillRect(box, QColor(0, 0, 0, 150));
        painter.setPen(Qt::white);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QRect(box.left() + 4, box.top() + 2 + i * lineHeight, box.width() - 8, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }
}

bool AnnoAPI::updateStyle(AnnoID id, int style)
{
    Label* label = find(id);
    if (!label || !AnnoConfig::IsValidAnnoStyle(style))
        return false;
    if (label->config.style != style) {
        label->config.style = style;
        ++m_revision;
    }
    return true;
}

bool AnnoAPI::getConfig(AnnoID id, AnnoConfig& config) const
{
    const AnnoConfig* found = this->config(id);
    if (!found)
        return false;
    config = *found;
    return true;
}

AnnotationCallbacks::~AnnotationCallbacks() = default;

void AnnotationCallbacks::onClick(AnnoID, const AnnoConfig&) {}

void AnnotationCallbacks::onHoverEnter(AnnoID) {}

void AnnotationCallbacks::onHoverLeave(AnnoID) {}

bool AnnoAPI::addCallbacks(AnnoID id, std::shared_ptr<AnnotationCallbacks> callbacks)
{
    if (!find(id))
        return false;
    m_callbacks[id] = std::move(callbacks);
    return true;
}

void AnnoAPI::click(AnnoID id)
{
    const Label* label = find(id);
    const auto it = m_callbacks.find(id);
    if (!label || it == m_callbacks.end() || !it->second)
        return;
    // A copy: the callback may remove the label.
    const auto callbacks = it->second;
    const AnnoConfig config = label->config;
    callbacks->onClick(id, config);
}

BBox<2, float> AnnoAPI::getAnnoScreenBBox(AnnoID id) const
{
    const auto it = m_labels.find(id);
    QRect box;
    if (it == m_labels.end() || !labelBox(it->second, QFontMetrics(annoLabelFont(QFont())), box))
        return BBox<2, float>();
    return BBox<2, float>(Vec<2, float>(float(box.left()), float(box.top())),
                          Vec<2, float>(float(box.right()), float(box.bottom())));
}

} // namespace kvon
