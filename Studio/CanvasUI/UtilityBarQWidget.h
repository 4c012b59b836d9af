#pragma once

// The strip across the top of the central area: three groups of controls,
// left, centre and right. The right group lays out from right to left, so
// the first control added to it stays at the right edge.
//
// Main thread only.

#include <QFrame>

class QHBoxLayout;

namespace kvon::uiplatform {

class UtilityBarQWidget : public QFrame {
    Q_OBJECT

public:
    explicit UtilityBarQWidget(QWidget* parent = nullptr);
    ~UtilityBarQWidget() override;

    // `alignment` is a StudioContext::Alignment value; false for null or any
    // other value.
    bool addWidget(QWidget* widget, int alignment);
    // Next to `existing` in whichever group holds it; false when none does.
    bool addWidgetAfter(QWidget* existing, QWidget* widget);
    bool addWidgetBefore(QWidget* existing, QWidget* widget);
    // Takes the widget out of its group; it stays a child of the bar.
    bool removeWidget(QWidget* widget);

private:
    QHBoxLayout* groupOf(QWidget* widget, int* index) const;
    bool insertNextTo(QWidget* existing, QWidget* widget, int offset);

    QHBoxLayout* m_left = nullptr;
    QHBoxLayout* m_center = nullptr;
    QHBoxLayout* m_right = nullptr;
};

} // namespace kvon::uiplatform
