// The window's model file commands live in StudioModelFileCommands
// (MainWindow/); the operations here forward to it.

#include "StudioMainWindow.h"

#include <Studio/MainWindow/StudioMainWindowPrivate.h>

void StudioMainWindow::SetOpenFileQuestion(OpenFileQuestion question)
{
    kvon::StudioModelFileCommands::SetOpenFileQuestion(std::move(question));
}

void StudioMainWindow::ShowFileNew()
{
    d->modelFiles.ShowFileNew();
}

void StudioMainWindow::ShowFileOpen()
{
    d->modelFiles.ShowFileOpen();
}

void StudioMainWindow::ShowFileSaveAs()
{
    d->modelFiles.ShowFileSaveAs();
}

int StudioMainWindow::GetModelCopy(const QString& modelPath, QString& copyPath, kvon::DatabaseUpgradeJournal& journal)
{
    return d->modelFiles.GetModelCopy(modelPath, copyPath, journal);
}

QString StudioMainWindow::GenerateWindowTitle() const
{
    return d->modelFiles.WindowTitle();
}

void StudioMainWindow::OnDocumentOpen(kvon::KvonView* view)
{
    ShowHomeScreen(view == nullptr);
    setWindowTitle(GenerateWindowTitle());
}
