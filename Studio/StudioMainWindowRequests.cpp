// The canvas requests and the window's small commands live in
// StudioWindowRequests (MainWindow/); the operations here forward to it.

#include "StudioMainWindow.h"

#include <Studio/MainWindow/StudioMainWindowPrivate.h>

void StudioMainWindow::RegisterRpcActions()
{
    d->requests.Register();
}

void StudioMainWindow::ShowAppPreferences()
{
    d->requests.ShowAppPreferences();
}

void StudioMainWindow::ShowFdoExpressionEditor()
{
    d->requests.ShowFdoExpressionEditor();
}

void StudioMainWindow::ShowCityProperties()
{
    d->requests.ShowCityProperties();
}

void StudioMainWindow::exportToModelFile()
{
    d->requests.ExportToModelFile();
}

void StudioMainWindow::exportToVexo()
{
    d->requests.ExportToVexo();
}

void StudioMainWindow::OpenGettingStartedPage()
{
    d->requests.OpenGettingStartedPage();
}

int StudioMainWindow::CalcCameraRaiseLowerDelta()
{
    return kvon::StudioWindowRequests::CalcCameraRaiseLowerDelta();
}
