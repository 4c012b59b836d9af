#pragma once

// The overview page right of the model column on the home screen: a
// scrollable column of titled sections. Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <QFrame>

#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace kvon {

class NoticesWidget;
class PreviewWidget;

class OverviewQWidget : public QFrame {
public:
    OverviewQWidget();
    ~OverviewQWidget() override;

    QScrollArea* scrollArea() const { return m_scrollArea; }
    // The sections go here, top to bottom.
    QVBoxLayout* childrenLayout() const { return m_childrenLayout; }

protected:
    // Style sheets may select on "isScrollBarVisible".
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_scrollBarVisible = false;
    QScrollArea* m_scrollArea = nullptr;
    QVBoxLayout* m_childrenLayout = nullptr;
};

class OverviewWidget : public uiplatform::qt::QtHostWidget {
public:
    // `parentWidget` is the home screen's Qt widget.
    OverviewWidget(uiplatform::widget::UIObject* parent, QWidget* parentWidget);
    ~OverviewWidget() override;

    std::string getType() const override;

    std::shared_ptr<NoticesWidget> getNoticesWidget() const { return m_notices; }
    std::shared_ptr<PreviewWidget> getPreviewWidget() const { return m_preview; }

private:
    void addSection(uiplatform::widget::Widget& section);

    std::shared_ptr<NoticesWidget> m_notices;
    std::shared_ptr<PreviewWidget> m_preview;
};

} // namespace kvon
