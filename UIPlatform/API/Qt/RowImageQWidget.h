#pragma once

// The Qt widget of an image row: one flat picture button, followed by the
// row's further children.

#include <UIPlatform/API/Qt/BaseQWidget.h>

#include <signals.h>

class QFrame;
class QHBoxLayout;
class QPushButton;

namespace kvon {

// The frame both image rows share: "horizontalLayout_2" on `widget`, the
// background frame in it, and "horizontalLayout_3" on the frame holding a
// fixed left spacer. The caller adds its content to the returned layout and
// then closes it with rowImageCloseFrame.
QHBoxLayout* rowImageBuildFrame(BaseQWidget* widget, const char* objectName, QFrame** backgroundFrame);
void rowImageCloseFrame(QHBoxLayout* frameLayout);

class RowImageQWidget : public BaseQWidget {
    Q_OBJECT

public:
    explicit RowImageQWidget(QWidget* parent = nullptr);
    ~RowImageQWidget() override;

    QFrame* getBackgroundFrame() const override;
    QHBoxLayout* getChildrenHorizontalLayout() const { return m_childrenLayout; }
    QPushButton* imageButton() const { return m_image; }

    signals::signal<void()> imageClicked;

private:
    QFrame* m_backgroundFrame = nullptr;
    QHBoxLayout* m_childrenLayout = nullptr;
    QPushButton* m_image = nullptr;
};

} // namespace kvon
