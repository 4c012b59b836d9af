#pragma once

// Image button, text and a right button that shows only after the pointer
// rested on the item for the hover delay.

#include <signals.h>

#include <QWidget>

class QPushButton;
class QTimer;

namespace kvon::uiplatform::qt {

class QElideLabel;

class DropdownItemLabeledImageQWidget : public QWidget {
    Q_OBJECT

public:
    DropdownItemLabeledImageQWidget(int hoverDelay, bool suppressRightButton);
    ~DropdownItemLabeledImageQWidget() override;

    void setText(const std::string& text);
    std::string getText() const;
    void setRightButtonTooltip(const std::string& text);
    QPushButton* rightButton() const { return m_rightButton; }
    QTimer* hoverTimer() const { return m_timer; }

    signals::signal<void()> rightButtonClicked;
    signals::signal<void()> textClicked;
    signals::signal<void()> hoverEntered;
    signals::signal<void()> hoverLeft;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void onTimerTimeout();

    QPushButton* m_bullet = nullptr;
    QElideLabel* m_text = nullptr;
    QPushButton* m_rightButton = nullptr;
    QTimer* m_timer = nullptr;
    bool m_suppressRightButton = false;
};

} // namespace kvon::uiplatform::qt
