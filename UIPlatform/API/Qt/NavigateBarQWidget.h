#pragma once

// The two-sided navigation bar's row: left label and drop-down button, an
// arrow, right label and drop-down button. It opens the popups under their
// buttons and reports presses on a label whose side has no list button.

#include <signals.h>

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace kvon::uiplatform::qt {
class QElidePushButton;
}
namespace kvon::uiplatform::widget {
class UIObject;
}

namespace kvon {

class DropdownQWidget;

class NavigateBarQWidget : public QWidget {
    Q_OBJECT

public:
    explicit NavigateBarQWidget(QWidget* parent);
    explicit NavigateBarQWidget(uiplatform::widget::UIObject* owner = nullptr);
    ~NavigateBarQWidget() override;

    void setLeftDropdownWidget(DropdownQWidget* popup);
    void setRightDropdownWidget(DropdownQWidget* popup);
    void hideLeftDropdown();
    void hideRightDropdown();
    void showDropdown(DropdownQWidget* popup, QPushButton* button);
    void alignDropdownWidget(DropdownQWidget* popup, QPushButton* button);
    void onLeftDropdownButtonPressed();
    void onRightDropdownButtonPressed();
    void onLeftLabelPressed();
    void onRightLabelPressed();
    void setSelectedItemLabelText(uiplatform::qt::QElidePushButton* label, const std::string& text);
    void setSelectedLeftItemLabelText(const std::string& text);
    void setSelectedRightItemLabelText(const std::string& text);
    QRect getVisibleContentGeometry() const;

    uiplatform::qt::QElidePushButton* leftLabel() const { return m_leftLabel; }
    uiplatform::qt::QElidePushButton* rightLabel() const { return m_rightLabel; }
    QPushButton* leftDropdownButton() const { return m_leftButton; }
    QPushButton* rightDropdownButton() const { return m_rightButton; }
    QPushButton* arrow() const { return m_arrow; }
    QHBoxLayout* childrenLayout() const { return m_childrenLayout; }

    signals::signal<void(bool)> labelPressed;

private:
    void build();

    QHBoxLayout* m_childrenLayout = nullptr;
    uiplatform::qt::QElidePushButton* m_leftLabel = nullptr;
    QPushButton* m_leftButton = nullptr;
    QPushButton* m_arrow = nullptr;
    uiplatform::qt::QElidePushButton* m_rightLabel = nullptr;
    QPushButton* m_rightButton = nullptr;
    // The popups belong to their drop-downs, which may go first.
    QPointer<DropdownQWidget> m_leftPopup;
    QPointer<DropdownQWidget> m_rightPopup;
};

} // namespace kvon
