#pragma once

// The model file commands of the main window: new, open, duplicate, the copy
// made before an upgrade, opening a sample model from the home screen, and
// the window's title, which names the open model. The window's operations of
// the same names forward here.
//
// Main thread only.

#include <Studio/StudioMainWindow.h>

#include <QString>

#include <cstdint>

namespace kvon {

class DatabaseUpgradeJournal;

class StudioModelFileCommands {
public:
    explicit StudioModelFileCommands(StudioMainWindow& window);
    ~StudioModelFileCommands();

    // Gives "action_Project_New", "_Open", "_SaveAs" and "_Close" their
    // commands (the duplicate also its toolbar button); Initialize calls it once.
    void Setup();
    // The home screen's download command, which opens a sample model: a copy
    // in the user's model storage, made from the shipped sample at the first
    // opening.
    void SetHomeDownloadCommand();

    static void SetOpenFileQuestion(StudioMainWindow::OpenFileQuestion question);
    void ShowFileNew();
    void ShowFileOpen();
    void ShowFileSaveAs();
    int GetModelCopy(const QString& modelPath, QString& copyPath, DatabaseUpgradeJournal& journal);
    // StudioMainWindow::GenerateWindowTitle.
    QString WindowTitle() const;

private:
    void OpenSampleModel(int32_t modelId);

    StudioMainWindow& m_window;
};

} // namespace kvon
