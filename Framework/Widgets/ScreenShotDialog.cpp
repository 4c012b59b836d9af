#include "ScreenShotDialog.h"

namespace kvon {

uint64_t ScreenShotDialog::s_Width = 800;
uint64_t ScreenShotDialog::s_Heigth = 600;
bool ScreenShotDialog::s_SetResolution = true;
bool ScreenShotDialog::s_KeepAspect = true;
QString ScreenShotDialog::s_RecentShotDir;

void ScreenShotDialog::ResetDefaultValues()
{
    s_Width = 800;
    s_Heigth = 600;
    s_SetResolution = true;
    s_KeepAspect = true;
    s_RecentShotDir.clear();
}

uint64_t ScreenShotDialog::Width()
{
    return s_Width;
}

uint64_t ScreenShotDialog::Height()
{
    return s_Heigth;
}

bool ScreenShotDialog::SetResolution()
{
    return s_SetResolution;
}

bool ScreenShotDialog::KeepAspect()
{
    return s_KeepAspect;
}

QString ScreenShotDialog::RecentShotDir()
{
    return s_RecentShotDir;
}

void ScreenShotDialog::Remember(uint64_t width, uint64_t height, bool setResolution, bool keepAspect,
                                const QString& recentShotDir)
{
    s_Width = width;
    s_Heigth = height;
    s_SetResolution = setResolution;
    s_KeepAspect = keepAspect;
    s_RecentShotDir = recentShotDir;
}

} // namespace kvon
