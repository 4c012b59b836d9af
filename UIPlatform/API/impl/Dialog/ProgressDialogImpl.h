#pragma once

// Implementation of the progress dialogs: owns the window and keeps the
// values and the cancel callback.
//
// Every change processes the pending events once, which repaints, runs the
// animation and delivers a click on Cancel. Two rules keep that safe:
// - events are processed by the outermost change only; a change made from
//   code that runs inside that processing stores its values and returns;
// - a click on Cancel only sets a flag. The callback runs once the event
//   processing has unwound (at the end of the change, or from the event
//   loop when no change is running), so it may change or even destroy the
//   dialog. Nothing of the dialog is touched after the callback returns.

#include <UIPlatform/API/WidgetImpl.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

class ProgressDialogQt;

class ProgressDialogImpl : public WidgetImpl {
public:
    ProgressDialogImpl(const std::wstring& styleSheet, bool lightBox, bool nonModal);
    ~ProgressDialogImpl() override;

    QWidget* getQWidget() const override;
    ProgressDialogQt* window() const;

    // Each changes the window, then processes pending events.
    void showDialog();
    void hideDialog();
    void update();
    void setCancelCallback(std::function<void()> callback);
    void setMaxValue(int maxValue);
    void setCurrentValue(int currentValue);
    void reset();

    int getMaxValue() const { return m_maxValue; }
    int getCurrentValue() const { return m_currentValue; }

    // Shows the text without processing events (the property's echo).
    void showText(const std::string& text);

private:
    // Processes pending events unless a processing is already running,
    // then runs a pending cancel. Must be the last thing a change does.
    void processEvents();
    void onCancelClicked();
    // Runs the callback once for a pending click, outside event processing.
    void dispatchCancel();

    QPointer<ProgressDialogQt> m_window;
    std::function<void()> m_cancelCallback;
    int m_maxValue = 0;
    int m_currentValue = 0;
    int m_processing = 0;
    bool m_cancelPending = false;
    // Expires with the implementation: code that processed events learns
    // whether the dialog still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kvon
