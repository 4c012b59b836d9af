#pragma once

// The Qt form of the home options strip: the toolbar row on top; below, the
// front options (title or project filter, refresh button or progress
// indicator) on the left and the creation menu, sort menu and search box on
// the right.

#include <signals.h>

#include <QWidget>

#include <memory>

class QFrame;
class QHBoxLayout;
class QVBoxLayout;

namespace kvon {

class OptionsQWidget : public QWidget {
public:
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QFrame* topOptions = nullptr;
        QHBoxLayout* topOptionsLayout = nullptr;
        QFrame* bottomOptions = nullptr;
        QHBoxLayout* verticalLayout_1 = nullptr;
        QFrame* frontOptionsFrame = nullptr;
        QHBoxLayout* verticalLayout_2 = nullptr;
        QHBoxLayout* FrontOptionsLayout = nullptr;
        QFrame* flyoutFrame = nullptr;
        QHBoxLayout* verticalLayout_3 = nullptr;
        QHBoxLayout* BottomOptionsLayout = nullptr;
    };

    explicit OptionsQWidget(QWidget* parent = nullptr);
    ~OptionsQWidget() override;

    const Form& form() const { return *m_ui; }

    // After every resize, once the base handled it.
    signals::signal<void()> resized;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Form> m_ui;
};

} // namespace kvon
