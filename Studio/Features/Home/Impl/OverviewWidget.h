#pragma once

// The overview page right of the model column on the home screen: a
// scrollable column of titled sections. Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <QFrame>

class QScrollArea;
class QVBoxLayout;

namespace kvon {

class OverviewQWidget : public QFrame {
public:
    OverviewQWidget();
    ~OverviewQWidget() override;

    QScrollArea* scrollArea() const { return m_scrollArea; }
    // The sections go here, top to bottom.
    QVBoxLayout* childrenLayout() const { return m_childrenLayout; }

private:
    QScrollArea* m_scrollArea = nullptr;
    QVBoxLayout* m_childrenLayout = nullptr;
};

class OverviewWidget : public uiplatform::qt::QtHostWidget {
public:
    // `parentWidget` is the home screen's Qt widget.
    OverviewWidget(uiplatform::widget::UIObject* parent, QWidget* parentWidget);
    ~OverviewWidget() override;

    std::string getType() const override;
};

} // namespace kvon
