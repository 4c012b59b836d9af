#include "CalloutsMovie.h"

#include "FlarexMovieRegistry.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace kvon {

namespace {

// The box stands this far (at scale 1) right of and above its point.
constexpr int CalloutOffset = 40;
constexpr int CalloutPadding = 4;

bool calloutPixel(const Dom& value, int& pixel)
{
    if (!value.isNumber())
        return false;
    const double at = value.asDouble(0.0);
    // A pixel from outside: only what a screen can hold.
    if (!(at >= -1.0e6 && at <= 1.0e6))
        return false;
    pixel = int(at);
    return true;
}

} // namespace

CalloutsMovie::CalloutsMovie(QWidget* parent)
    : FlarexMovie(MOVIE, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    addFunction("AddCallout", [this](const Dom& arguments, Dom* result) {
        if (result)
            *result = Dom(false);
        if (!arguments.isArray() || arguments.size() < 3)
            return;
        const QString text = QString::fromStdString(arguments[size_t(0)].asString());
        int x = 0, y = 0;
        if (text.trimmed().isEmpty() || !calloutPixel(arguments[size_t(1)], x) || !calloutPixel(arguments[size_t(2)], y))
            return;
        m_callouts.push_back({text, QPoint(x, y)});
        update();
        if (result)
            *result = Dom(true);
    });
    addFunction("ClearCallouts", [this](const Dom&, Dom*) {
        m_callouts.clear();
        update();
    });
}

CalloutsMovie::~CalloutsMovie() = default;

void CalloutsMovie::Register()
{
    if (!FlarexMovieRegistry::contains(MOVIE))
        FlarexMovieRegistry::registerMovie(MOVIE, []() -> FlarexMovie* { return new CalloutsMovie; });
}

QRect CalloutsMovie::placement(const QSize& canvas) const
{
    return QRect(QPoint(0, 0), canvas);
}

QRect CalloutsMovie::boxRect(const Callout& callout) const
{
    const QFontMetrics metrics(font());
    const int padding = int(CalloutPadding * displayScale());
    const QSize text = metrics.boundingRect(QRect(0, 0, 4096, 4096), Qt::AlignLeft | Qt::AlignTop, callout.text).size();
    const QSize box = text + QSize(2 * padding, 2 * padding);
    const int offset = int(CalloutOffset * displayScale());
    QPoint at(callout.point.x() + offset, callout.point.y() - offset - box.height());
    // Kept inside the canvas where it fits; the left and top edges win.
    at.setX(std::max(0, std::min(at.x(), width() - box.width())));
    at.setY(std::max(0, std::min(at.y(), height() - box.height())));
    return QRect(at, box);
}

void CalloutsMovie::paintEvent(QPaintEvent*)
{
    if (m_callouts.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int padding = int(CalloutPadding * displayScale());
    for (const Callout& callout : m_callouts) {
        const QRect box = boxRect(callout);
        // The leader runs from the point to the nearest point of the box.
        const QPoint corner(std::max(box.left(), std::min(callout.point.x(), box.right())),
                            std::max(box.top(), std::min(callout.point.y(), box.bottom())));
        painter.setPen(QPen(QColor(20, 20, 20), 1.5 * displayScale()));
        painter.drawLine(callout.point, corner);
        painter.setBrush(QColor(20, 20, 20));
        painter.drawEllipse(callout.point, 2, 2);
        painter.setBrush(QColor(255, 255, 225, 235));
        painter.drawRect(box);
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(box.adjusted(padding, padding, -padding, -padding), Qt::AlignLeft | Qt::AlignTop,
                         callout.text);
    }
}

void CalloutsMovie::displayScaleChanged(double)
{
    update();
}

} // namespace kvon
