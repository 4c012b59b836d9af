#include "RangeFinderHUDPanel.h"

#include "HUDMovie.h"

#include <Oriv_Flarex/FlarexMovie.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace kvon {

// The cross-hair itself: a child of the view over the 3-D drawing that lets
// the mouse through, centred on the pointer.
class RangeFinderCrossHair : public QWidget {
public:
    explicit RangeFinderCrossHair(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(kWidth, kHeight);
        hide();
    }

    void place(double x, double y)
    {
        move(int(x) - kWidth / 2, int(y) - kHeight / 2);
        raise();
    }

    // Wide enough on the right for the longest reading ("Inclination: -89.9°").
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 240;
    bool valid = true;
    QStringList labels;

    // The four lines of values, in this widget's pixels; none without a
    // valid reading.
    QRect labelsBox() const
    {
        QRect box;
        if (!valid || labels.size() != 4)
            return box;
        const QFontMetrics metrics(labelFont());
        for (int i = 0; i < 4; ++i) {
            const QString line = labelLine(i);
            box |= metrics.boundingRect(line).translated(labelOrigin(i));
        }
        return box;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPoint c(kWidth / 2, kHeight / 2);
        const QColor colour = valid ? QColor(80, 255, 120) : QColor(160, 160, 160, 160);
        painter.setPen(QPen(colour, 2));
        painter.drawEllipse(c, 18, 18);
        for (const QPoint& d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            painter.drawLine(c + d * 8, c + d * 30);
        if (!valid || labels.size() != 4)
            return;
        painter.setFont(labelFont());
        for (int i = 0; i < 4; ++i)
            painter.drawText(labelOrigin(i), labelLine(i));
    }

private:
    QFont labelFont() const
    {
        QFont f = font();
        f.setPixelSize(12);
        return f;
    }

    QString labelLine(int i) const
    {
        static const char* const names[] = {"Heading", "Inclination", "Altitude", "Distance"};
        return QCoreApplication::translate("RangeFinderHUDPanel", names[i]) + QStringLiteral(": ") + labels[i];
    }

    // Below the box of a reading stored at this point (centred on it),
    // which would otherwise overprint these lines after a click.
    static QPoint labelOrigin(int i) { return QPoint(kWidth / 2 + 26, kHeight / 2 + 60 + i * 15); }
};

RangeFinderHUDPanel::RangeFinderHUDPanel(FlarexMovie* movie, QWidget* parent) : HUDPanel(movie, PANEL, parent)
{
    // Over the view, not inside the HUD's column.
    QWidget* view = movie && movie->parentWidget() ? movie->parentWidget() : movie;
    m_crossHair = new RangeFinderCrossHair(view);
    addFunction("setVisible", [this](const Dom& arguments) {
        if (m_crossHair)
            m_crossHair->setVisible(arguments.size() > 0 && arguments[size_t(0)].asBool(false));
    });
    addFunction("setPosition", [this](const Dom& arguments) {
        if (m_crossHair && arguments.size() > 1)
            m_crossHair->place(arguments[size_t(0)].asDouble(), arguments[size_t(1)].asDouble());
    });
    addFunction("setValidMode", [this](const Dom& arguments) {
        if (!m_crossHair || arguments.size() < 1)
            return;
        m_crossHair->valid = arguments[size_t(0)].asBool(true);
        m_crossHair->update();
    });
    addFunction("setLabels", [this](const Dom& arguments) {
        if (!m_crossHair)
            return;
        m_crossHair->labels.clear();
        for (size_t i = 0; i < arguments.size() && i < 4; ++i)
            m_crossHair->labels << QString::fromStdString(arguments[i].asString());
        m_crossHair->update();
    });
}

RangeFinderHUDPanel::~RangeFinderHUDPanel()
{
    delete m_crossHair.data();
}

void RangeFinderHUDPanel::Register()
{
    HUDMovie::RegisterPanel(PANEL, [](FlarexMovie* movie, QWidget* parent) -> HUDPanel* {
        return new RangeFinderHUDPanel(movie, parent);
    });
}

QWidget* RangeFinderHUDPanel::crossHair() const
{
    return m_crossHair;
}

bool RangeFinderHUDPanel::validMode() const
{
    return m_crossHair && m_crossHair->valid;
}

QStringList RangeFinderHUDPanel::labels() const
{
    return m_crossHair ? m_crossHair->labels : QStringList();
}

QRect RangeFinderHUDPanel::labelsRect() const
{
    if (!m_crossHair || !m_crossHair->isVisible())
        return QRect();
    const QRect box = m_crossHair->labelsBox();
    return box.isEmpty() ? box : box.translated(m_crossHair->pos());
}

} // namespace kvon
