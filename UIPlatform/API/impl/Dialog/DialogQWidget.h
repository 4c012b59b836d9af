#pragma once

// The Qt window of the validated dialog: a frameless QDialog with its own
// title bar (title, close button; dragging moves the dialog), the column of
// sections, and OK and Cancel. Accepting can be vetoed; Return and Enter
// that no child takes are dropped.

#include <signals.h>

#include <QDialog>
#include <QPoint>

#include <memory>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace kvon {

class DialogQWidget : public QDialog {
    Q_OBJECT

public:
    // The form "DialogQWidget".
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QFrame* m_topCap = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        QLabel* m_title = nullptr;
        QSpacerItem* titleSpacer = nullptr;
        QPushButton* m_closeButton = nullptr;
        QVBoxLayout* m_childrenVerticalLayout = nullptr;
        QFrame* m_bottomCap = nullptr;
        QHBoxLayout* horizontalLayout_2 = nullptr;
        QWidget* m_bottomLeftSpacer = nullptr;
        QSpacerItem* buttonSpacer = nullptr;
        QPushButton* m_okButton = nullptr;
        QPushButton* m_cancelButton = nullptr;
        QWidget* m_bottomRightSpacer = nullptr;
    };

    explicit DialogQWidget(QWidget* parent);
    ~DialogQWidget() override;

    const Form& form() const { return *m_form; }

    // OK asks first: a handler that clears the flag keeps the dialog open.
    void accept() override;

    signals::signal<void(bool*)> acceptRequested;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupForm();

    std::unique_ptr<Form> m_form;
    bool m_dragging = false;
    QPoint m_pressPosition;
};

} // namespace kvon
