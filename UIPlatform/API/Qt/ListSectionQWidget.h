#pragma once

// The Qt widget of a list section: a title bar with a title and one button,
// and below it the vertical list of the rows' widgets.

#include <QWidget>

#include <signals.h>

class QFrame;
class QVBoxLayout;

namespace kvon {

namespace uiplatform::qt {
class QElideLabel;
class QElidePushButton;
}

class ListSectionQWidget : public QWidget {
    Q_OBJECT

public:
    explicit ListSectionQWidget(QWidget* parent = nullptr);
    ~ListSectionQWidget() override;

    QFrame* titleBar() const { return m_titleBar; }
    uiplatform::qt::QElideLabel* titleLabel() const { return m_title; }
    uiplatform::qt::QElidePushButton* titleButton() const { return m_titleButton; }
    QVBoxLayout* childrenVerticalLayout() const { return m_childrenLayout; }

    signals::signal<void()> titleButtonClicked;

private:
    QFrame* m_titleBar = nullptr;
    uiplatform::qt::QElideLabel* m_title = nullptr;
    uiplatform::qt::QElidePushButton* m_titleButton = nullptr;
    QVBoxLayout* m_childrenLayout = nullptr;
};

} // namespace kvon
