#include <GyrantUI/KvonGyrantManager.h>

#include <GyrantUI/KvonPelmaraXmlParser.h>

#include <Oriv_Platform/Log.h>

namespace kvon {

bool KvonGyrantManager::ReadPelmaraState(const QString& path, Gyrant::Storyboard* storyboard)
{
    try {
        KvonPelmaraXmlParser parser;
        if (parser.readFile(path, storyboard))
            return true;
        if (Log::DoAdd(Log::Info)) {
            LogStream text;
            text << "ERROR : Unable to load Pelmara XML file : '" << path << "'\nMessage = "
                 << parser.errorString();
            Log::Add(Log::Info, text.str(), "KvonGyrantManager", 1054,
                     "kvon::KvonGyrantManager::ReadPelmaraState");
        }
    } catch (...) {
        // The upgrade goes on without the legacy views rather than failing.
    }
    return false;
}

} // namespace kvon
