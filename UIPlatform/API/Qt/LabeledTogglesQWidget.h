#pragma once

// A row with a name at the left and two checkable buttons at the right
// ("m_name", "m_OptionOne", "m_OptionTwo"); a header line shows column
// titles on the buttons instead.

#include <QWidget>

#include <signals.h>

class QHBoxLayout;

namespace kvon::uiplatform::qt {
class QElideLabel;
class QElidePushButton;
}

namespace kvon {

class LabeledTogglesQWidget : public QWidget {
    Q_OBJECT

public:
    LabeledTogglesQWidget();
    ~LabeledTogglesQWidget() override;

    uiplatform::qt::QElideLabel* nameLabel() const { return m_name; }
    uiplatform::qt::QElidePushButton* optionOne() const { return m_optionOne; }
    uiplatform::qt::QElidePushButton* optionTwo() const { return m_optionTwo; }

    signals::signal<void(bool)> optionOneToggled;
    signals::signal<void(bool)> optionTwoToggled;

private:
    QHBoxLayout* m_layout = nullptr;
    uiplatform::qt::QElideLabel* m_name = nullptr;
    uiplatform::qt::QElidePushButton* m_optionOne = nullptr;
    uiplatform::qt::QElidePushButton* m_optionTwo = nullptr;
};

} // namespace kvon
