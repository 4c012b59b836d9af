#pragma once

// One cell of an input window: the status strip, the content frame with
// the field's widgets and the lock button. Ctrl+L toggles the lock while
// the button is shown; Return is offered to the field's owner first.

#include <signals.h>

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QToolButton;

namespace kvon {

class InputWidgetFieldQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)

public:
    InputWidgetFieldQWidget();
    ~InputWidgetFieldQWidget() override;

    int spacing() const;
    void setSpacing(int spacing);

    QHBoxLayout* childrenLayout() const { return m_childrenLayout; }
    QWidget* statusBar() const { return m_statusBar; }
    QFrame* content() const { return m_content; }
    QToolButton* lockButton() const { return m_lock; }
    void toggleLock(bool locked);

    signals::signal<void(bool)> lockToggled;
    signals::signal<void()> hintsRequested;
    signals::signal<void(bool&)> returnPressed;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refocus();

    QWidget* m_statusBar = nullptr;
    QFrame* m_content = nullptr;
    QHBoxLayout* m_childrenLayout = nullptr;
    QToolButton* m_lock = nullptr;
};

} // namespace kvon
