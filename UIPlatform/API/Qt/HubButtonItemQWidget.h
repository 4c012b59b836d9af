#pragma once

// The widgets of the hub items: a flat checkable button that reports hover
// only while enabled and lets subclasses paint below and above it; the
// primary variant with a coloured disc and a dot while checked; the
// secondary variant; and the delimiter line.

#include <QColor>
#include <QFrame>
#include <QPushButton>

#include <memory>

class QPaintEvent;

namespace kvon {

class HubButtonItemQWidget : public QPushButton {
    Q_OBJECT
public:
    explicit HubButtonItemQWidget(QWidget* parent = nullptr);
    ~HubButtonItemQWidget() override;

Q_SIGNALS:
    void mouseEnter();
    void mouseLeave();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    virtual void paintBackground(QPaintEvent* event);
    virtual void paintForeground(QPaintEvent* event);
};

struct HubItemPaintOptions {
    bool showCheckedMarker = true;
    QColor markerColor = QColor(0xff, 0x4f, 0x0c);
    int topOffset = 12;
    int markerRadius = 3;
    int markerTop = 3;
    int margin = 1;
    // Qt::transparent draws no disc.
    QColor backgroundColor = QColor(Qt::white);
};

class IconPrimaryHubItemQWidget : public HubButtonItemQWidget {
    Q_OBJECT
public:
    explicit IconPrimaryHubItemQWidget(QWidget* parent = nullptr);
    ~IconPrimaryHubItemQWidget() override;

    void setBackgroundColor(const QColor& color);
    const HubItemPaintOptions& paintOptions() const { return *m_paintOptions; }

protected:
    void paintBackground(QPaintEvent* event) override;
    void paintForeground(QPaintEvent* event) override;

private:
    std::unique_ptr<HubItemPaintOptions> m_paintOptions;
};

class IconSecondaryHubItemQWidget : public HubButtonItemQWidget {
    Q_OBJECT
public:
    explicit IconSecondaryHubItemQWidget(QWidget* parent = nullptr);
    ~IconSecondaryHubItemQWidget() override;
};

class DelimiterHubItemQWidget : public QFrame {
    Q_OBJECT
public:
    explicit DelimiterHubItemQWidget(QWidget* parent = nullptr);
    ~DelimiterHubItemQWidget() override;
};

} // namespace kvon
