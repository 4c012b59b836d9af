#include "HomeWebLink.h"

#include <QCoreApplication>

namespace kvon {

namespace {

const char kHomeWebLinkAccountUrl[] = "https://accounts.corvane.com/";
const char kHomeWebLinkProjectsUrl[] = "https://fendra.corvane.com/";

std::string homeWebLinkText(const char* source)
{
    return QCoreApplication::translate("FendraFolderLink", source).toStdString();
}

} // namespace

HomeWebLink HomeWebLink::For(bool supported)
{
    if (supported)
        return {homeWebLinkText("Fendra Collaboration"), homeWebLinkText("Open your projects in Fendra"), "home_web",
                kHomeWebLinkProjectsUrl};
    return {homeWebLinkText("Terrovan Web"), homeWebLinkText("Experience your models online in a browser"),
            "home_web", kHomeWebLinkAccountUrl};
}

const char* HomeWebLink::AccountUrl()
{
    return kHomeWebLinkAccountUrl;
}

} // namespace kvon
