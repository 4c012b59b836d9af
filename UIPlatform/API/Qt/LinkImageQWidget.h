#pragma once

// A row with an info text and a link button on the left and, on the right,
// an image button with two small action buttons beneath it. Reports clicks
// on the four buttons.

#include <QWidget>

#include <signals.h>

class QFrame;
class QPushButton;

namespace kvon::uiplatform::qt {
class QElideLabel;
class QElidePushButton;
}

namespace kvon {

class LinkImageQWidget : public QWidget {
    Q_OBJECT

public:
    explicit LinkImageQWidget(void* unused = nullptr);
    ~LinkImageQWidget() override;

    uiplatform::qt::QElideLabel* infoLabel() const { return m_info; }
    uiplatform::qt::QElidePushButton* linkButton() const { return m_link; }
    QPushButton* imageButton() const { return m_image; }
    QPushButton* actionOneButton() const { return m_actionOne; }
    QPushButton* actionTwoButton() const { return m_actionTwo; }

    signals::signal<void()> actionOneClicked;
    signals::signal<void()> actionTwoClicked;
    signals::signal<void()> linkClicked;
    signals::signal<void()> imageClicked;

private:
    uiplatform::qt::QElideLabel* m_info = nullptr;
    uiplatform::qt::QElidePushButton* m_link = nullptr;
    QPushButton* m_image = nullptr;
    QPushButton* m_actionOne = nullptr;
    QPushButton* m_actionTwo = nullptr;
};

} // namespace kvon
