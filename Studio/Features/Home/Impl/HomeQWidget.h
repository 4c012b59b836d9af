#pragma once

// The Qt form of the home screen: a background holding the model column
// (options strip above the model browser) and, right of it, the overview.

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;

namespace kvon {

class HomeQWidget : public QWidget {
public:
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QWidget* background = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        QWidget* vertical = nullptr;
        QVBoxLayout* columnLayout = nullptr; // "m_verticalLayout"
    };

    explicit HomeQWidget(QWidget* parent = nullptr);
    ~HomeQWidget() override;

    const Form& form() const { return *m_ui; }

private:
    std::unique_ptr<Form> m_ui;
};

} // namespace kvon
