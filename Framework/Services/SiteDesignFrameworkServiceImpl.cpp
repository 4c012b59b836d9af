/*
 * Answers site-design queries from the running application: user settings, the active model's draw
 * tool files, terrain heights from the active view, translated text and formatted numbers. Each
 * query fetches the application, model or view again and has a fallback when one is absent, so
 * calls need no particular order. Texts leave as standard strings, converted from Qt's.
 */
#include "SiteDesignFrameworkServiceImpl.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Services/DrawToolSettings.h>

#include <Oriv_Application/ReleaseChannel.h>
#include <Oriv_CoreAPI/StylesUtils.h>

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>
#include <QSettings>

namespace kvon {

namespace {

// Null while there is no application; both setting readers test for it before use.
QSettings* siteDesignUserSettings()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

} // namespace

// Qt returns the source text itself when no translation is installed for it.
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

// No settings, a null key and an absent key all read as false. A value stored as text follows
// QVariant's rules: "false", "0" and an empty text are false, other text is true.
bool SiteDesignFrameworkServiceImpl::boolSetting(const char* key) const
{
    QSettings* settings = siteDesignUserSettings();
    return settings && key ? settings->value(QString::fromUtf8(key), false).toBool() : false;
}

// The output is assigned only once a settings file has been loaded. For another class, without an
// active model or when loading yields nothing, the caller's value stays as it was, so callers can
// preset it.
void SiteDesignFrameworkServiceImpl::siteDrawStyle(const ClassType& classType, std::wstring& drawStyle) const
{
    const wchar_t* file = nullptr;
    switch (classType) {
    case ClassType_ProjectSite: file = L"Project Site.json"; break;
    case ClassType_RightOfWay: file = L"Right of Way.json"; break;
    case ClassType_Parcel: file = L"Parcel.json"; break;
    case ClassType_Easement: file = L"Easement.json"; break;
    default: return;
    }
    KvonApplication* app = KvonApplication::Instance();
    const KvonModel* model = app ? app->GetActiveModel() : nullptr;
    if (!model)
        return;
    // The parts are joined as they stand, with no separator put after the folder: a folder "data/"
    // and a parcel give "data/DrawTools/Parcel.json".
    const std::wstring path = model->getUnverDataFolder() + L"DrawTools/" + file;
    bool skip = false;
    const std::unique_ptr<DrawToolSettings> settings = DrawToolSettings::LoadFromFile(model, path.c_str(), skip);
    if (!settings)
        return;
    // A tool without a style of its own draws with its class's default.
    drawStyle = settings->drawStyle();
    if (drawStyle.empty())
        drawStyle = StylesUtils::DefaultStyle(classType);
}

// True means that a view with a canvas was there to ask, not that heights were found: each point
// carries its own result in `found`. On false the points and their flags are untouched.
bool SiteDesignFrameworkServiceImpl::findElevations(std::vector<SiteElevationPoint>& points) const
{
    KvonApplication* app = KvonApplication::Instance();
    const KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view || !view->canvas())
        return false;
    for (SiteElevationPoint& element : points)
        element.found = view->findElevationLLH(element.point);
    return true;
}

// Type and value change places here: the formatter takes the value first.
std::wstring SiteDesignFrameworkServiceImpl::formatValue(UnitType type, double value, bool withSuffix,
                                                         bool minimumPrecision) const
{
    return PropertyFormatStringUtils::getFormattedValue(value, type, withSuffix, minimumPrecision, -1).toStdWString();
}

std::wstring SiteDesignFrameworkServiceImpl::formatAngle(double value, bool withSuffix, bool minimumPrecision) const
{
    return PropertyFormatStringUtils::getFormattedAngle(value, withSuffix, minimumPrecision).toStdWString();
}

// An absent key gives an empty string, which a caller cannot tell from a stored empty one. The
// text is UTF-8, as the key is.
std::string SiteDesignFrameworkServiceImpl::stringSetting(const char* key) const
{
    QSettings* settings = siteDesignUserSettings();
    if (!settings || !key)
        return std::string();
    return settings->value(QString::fromUtf8(key)).toString().toStdString();
}

} // namespace kvon
