#pragma once

// The Qt widget of a double image row: an editable name above two picture
// buttons, left and right, split by a vertical line.

#include <UIPlatform/API/Qt/BaseQWidget.h>

#include <signals.h>

class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace kvon {

class RowImageImageQWidget : public BaseQWidget {
    Q_OBJECT

public:
    explicit RowImageImageQWidget(QWidget* parent = nullptr);
    ~RowImageImageQWidget() override;

    QFrame* getBackgroundFrame() const override;
    QHBoxLayout* getChildrenHorizontalLayout() const { return m_childrenLayout; }
    QLineEdit* nameEdit() const { return m_editName; }
    QPushButton* leftButton() const { return m_pushButtonLeft; }
    QPushButton* rightButton() const { return m_pushButtonRight; }

    // True for the left picture, false for the right one.
    signals::signal<void(bool)> imageClicked;

private:
    QFrame* m_backgroundFrame = nullptr;
    QHBoxLayout* m_childrenLayout = nullptr;
    QLineEdit* m_editName = nullptr;
    QPushButton* m_pushButtonLeft = nullptr;
    QPushButton* m_pushButtonRight = nullptr;
};

} // namespace kvon
