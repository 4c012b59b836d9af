#pragma once

// The Qt widget of a panel row: a background frame with a status bar, the
// row's controls between two spacer widgets, and the timer after which an
// edited row loses its "edited" highlight.

#include <UIPlatform/API/Qt/BaseQWidget.h>

#include <QTimer>

class QFrame;
class QHBoxLayout;

namespace kvon {

namespace uiplatform::panel {
class Row;
}

class RowQWidget : public BaseQWidget {
    Q_OBJECT
    Q_PROPERTY(int heightMultiplier READ heightMultiplier WRITE setHeightMultiplier DESIGNABLE true SCRIPTABLE true
                   STORED true)
    Q_PROPERTY(bool sizeToContent READ sizeToContent WRITE setSizeToContent DESIGNABLE true SCRIPTABLE true
                   STORED true)
    Q_PROPERTY(int solvedTimerInterval READ solvedTimerInterval WRITE setSolvedTimerInterval DESIGNABLE true
                   SCRIPTABLE true STORED true)

public:
    explicit RowQWidget(uiplatform::panel::Row* row);
    ~RowQWidget() override;

    QFrame* getBackgroundFrame() const override;
    QHBoxLayout* getChildrenHorizontalLayout() const;
    // The row shown; null once the row implementation lets go of it.
    uiplatform::panel::Row* getRow() const { return m_row; }
    void forgetRow() { m_row = nullptr; }

    // Starts (or restarts) the wait after which an edited row is plain again;
    // nothing while "solvedTimerInterval" is not positive.
    void startSolvedTimer();

    // With a height multiplier m the height is the controls' height rounded
    // up to a multiple of m (m itself for no height); with "sizeToContent"
    // the background frame's own hint.
    QSize sizeHint() const override;

    int heightMultiplier() const { return m_heightMultiplier; }
    void setHeightMultiplier(int multiplier) { m_heightMultiplier = multiplier; }
    bool sizeToContent() const { return m_sizeToContent; }
    void setSizeToContent(bool sizeToContent);
    int solvedTimerInterval() const { return m_solvedTimerInterval; }
    void setSolvedTimerInterval(int interval) { m_solvedTimerInterval = interval; }

protected Q_SLOTS:
    void onSolvedTimeOut();

private:
    void buildForm();

    QFrame* m_backgroundFrame = nullptr;
    QHBoxLayout* m_childrenLayout = nullptr;
    int m_heightMultiplier = -1;
    bool m_sizeToContent = false;
    int m_solvedTimerInterval = 0;
    QTimer m_solvedTimer;
    uiplatform::panel::Row* m_row;
};

} // namespace kvon
