#pragma once

// The window of the progress dialogs: an animated image, the percentage, a
// text and a Cancel button, frameless over the main window. It has no event
// loop or timer of its own; its owner processes events after each change.

#include <signals.h>

#include <QCursor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class QFrame;
class QHBoxLayout;
class QLabel;
class QMovie;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace kvon {

namespace uiplatform {
class LightBoxBackground;
}

class ProgressDialogQt : public QWidget {
    Q_OBJECT
    // Normally set by the style sheet: the animation under "ui/images/".
    Q_PROPERTY(QString progressIconName READ progressIconName WRITE setProgressIconName)

public:
    // The form "ProgressDialog".
    struct Form {
        QHBoxLayout* horizontalLayout1 = nullptr;
        QFrame* m_containerFrame = nullptr;
        QVBoxLayout* verticalLayout = nullptr;
        QHBoxLayout* horizontalLayout2 = nullptr;
        QLabel* m_image = nullptr;
        QLabel* m_progress = nullptr;
        QLabel* m_text = nullptr;
        QHBoxLayout* m_buttonLayout = nullptr;
        QSpacerItem* buttonSpacer = nullptr;
        QFrame* m_buttonContainer = nullptr;
        QHBoxLayout* horizontalLayout_2 = nullptr;
        QPushButton* m_cancel = nullptr;
    };

    // lightBox dims the main window for the window's life; nonModal leaves
    // the other windows usable and lets enableMoving allow dragging.
    ProgressDialogQt(QWidget* parent, bool lightBox, bool nonModal);
    ~ProgressDialogQt() override;

    QString progressIconName() const;
    // Loads the animation "ui/images/<name>" of the resource data; a name
    // that would leave that folder is refused.
    void setProgressIconName(const QString& name);

    // Each stores the value and refreshes the percentage; false when the
    // percentage label was hidden explicitly (nothing refreshed, and the
    // owner then processes no events either).
    bool setMaxValue(int maxValue);
    bool setCurrentValue(int currentValue);

    void enableMoving(bool enable);
    bool isMovingEnabled() const;

    const Form& form() const { return *m_form; }
    QMovie* movie() const { return m_movie.get(); }

    // A click on Cancel.
    signals::signal<void()> cancelClicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setupForm();
    bool updateProgress();

    std::unique_ptr<Form> m_form;
    std::unique_ptr<uiplatform::LightBoxBackground> m_lightBox;
    std::unique_ptr<QMovie> m_movie;
    QString m_progressIconName;
    int m_maxValue = -1;
    int m_currentValue = -1;
    bool m_movingEnabled = false;
    bool m_pressed = false;
    QPoint m_pressPosition;
    QCursor m_savedCursor;
};

} // namespace kvon
