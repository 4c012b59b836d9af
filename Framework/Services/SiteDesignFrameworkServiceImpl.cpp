#include "SiteDesignFrameworkServiceImpl.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Application/ReleaseChannel.h>

#include <QCoreApplication>
#include <QSettings>

namespace kvon {

namespace {

QSettings* siteDesignUserSettings()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

} // namespace

std::wstring SiteDesignFrameworkServiceImpl::translate(const char* context, const char* sourceText) const
{
    return QCoreApplication::translate(context, sourceText).toStdWString();
}

bool SiteDesignFrameworkServiceImpl::isSiteDesignEnabled(Database* /*database*/) const
{
    // Site design exists only in preview builds; the build is asked first so
    // that other builds never read the setting.
    if (!ReleaseChannel::IsPreviewBuild())
        return false;
    // The key the preview-feature manager keeps for the feature's switch.
    return boolSetting("PreviewFeature_SiteDesignFeatureId");
}

bool SiteDesignFrameworkServiceImpl::boolSetting(const char* key) const
{
    QSettings* settings = siteDesignUserSettings();
    return settings && key ? settings->value(QString::fromUtf8(key), false).toBool() : false;
}

std::string SiteDesignFrameworkServiceImpl::stringSetting(const char* key) const
{
    QSettings* settings = siteDesignUserSettings();
    if (!settings || !key)
        return std::string();
    return settings->value(QString::fromUtf8(key)).toString().toStdString();
}

} // namespace kvon
