#pragma once

// The JavaScript console: a source editor with a menu of recently used
// scripts, the folder the code is evaluated in, start/stop, reset of the
// script runtime, the debugger switch and an output pane. It runs code
// through StudioApp's script operations and listens to the application's
// script signals (never to the engine), so it keeps working across engine
// resets.
//
// Main thread only.

#include <QMenu>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class ScriptingWidgetClass;
}

namespace kvon {

class ScriptingWidget : public QWidget {
    Q_OBJECT

public:
    // A menu that shows the tooltip of the action under the mouse (the
    // recently used scripts carry their full path there). No Q_OBJECT: moc
    // does not take nested classes, and the menu adds no signals or slots.
    class ToolTipMenu : public QMenu {
    public:
        using QMenu::QMenu;

    protected:
        bool event(QEvent* event) override;
    };

    explicit ScriptingWidget(QWidget* parent = nullptr);
    ~ScriptingWidget() override;

public Q_SLOTS:
    void ModificationChanged(bool changed);
    void TextChanged();
    void PrintOutput(const QString& message);
    void ScriptError(const QString& message);
    void ScriptIsRunning(bool isRunning);
    void PromptAndLoadScript();
    void SaveScript();
    void ChooseFolder();
    void StartStop();
    void Reset();
    void StartWithDebugger(int state);
    void OnAboutToShowMruMenu();
    void OnTriggerMruItem();

protected:
    // The console's dialogs, each in one place so that a test can answer
    // them without a modal loop. While the application's dialogs are off
    // (IsUseDialogsEnabled false) nothing is shown and nothing waits: the
    // file and folder questions get no answer and a message box takes its
    // default button.
    virtual QString askOpenFileName(const QString& caption, const QString& folder,
                                    const QString& filter);
    virtual QString askSaveFileName(const QString& caption, const QString& folder,
                                    const QString& filter);
    virtual QString askExistingDirectory(const QString& caption, const QString& folder);
    virtual QMessageBox::StandardButton showWarning(const QString& title, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton);

private:
    void LoadScriptFile(const QString& path);
    void AddScriptToMru(const QString& path);
    bool ConfirmDiscardChanges();

    void appendOutput(const QString& text);
    bool sourceIsEmpty() const;

    std::shared_ptr<Ui::ScriptingWidgetClass> m_ui;
    ToolTipMenu* m_mruMenu = nullptr;
    bool m_running = false;
};

} // namespace kvon
