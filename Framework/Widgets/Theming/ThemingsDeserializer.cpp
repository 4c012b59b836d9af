/*
 * Turns stored theme data into theme objects: a file is parsed into a Dom, a theme object in it
 * fills a ThemingConfig, and the theme factory builds the theme from that and a database.
 * ReadFolder runs ReadTheme over the one-theme files that ThemingsSerializer writes, while
 * ImportFromFile and Read take several themes from one file. The readers differ in the identifier
 * they give: the file name, a fresh UUID, or whatever the stored configuration yields. No state is
 * kept between calls.
 */
#include "ThemingsDeserializer.h"

#include "ThemingsSerializer.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>

#include <Oriv_CoreAPI/ATheme.h>
#include <Oriv_CoreAPI/ThemingFactory.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Xml/DomReaderXml.h>

#include <QString>
#include <QUuid>

namespace kvon {

namespace {

// A missing document, model or database ends in null, which is handed to the factory as it is.
const Database* themingsDocumentDb(const KvonDocument* document)
{
    const KvonModel* model = document ? document->Model() : nullptr;
    return model ? model->Db() : nullptr;
}

// XML repeats an element as {"Theme": {...}} inside an array.
const Dom& themingsUnwrap(const Dom& item)
{
    // The size test unwraps an object only when "Theme" is its sole member: {"Theme": {...}} gives
    // the inner object, while one with a second member comes back whole. The result refers into
    // the argument, so it lives only as long as that Dom.
    if (item.isObject() && item.size() == 1 && item["Theme"].isObject())
        return item["Theme"];
    return item;
}

std::string themingsPathText(const std::wstring& path)
{
    return QString::fromStdWString(path).toStdString();
}

} // namespace

std::shared_ptr<api::ATheme> ThemingsDeserializer::ReadTheme(const std::wstring& path, const KvonDocument* document)
{
    Dom root;
    if (SideFile::ReadJson(path, SideFile::SettingsCap, root) != SideFile::Status::Ok) {
        KVON_LOG(Log::Warning, "The following theming file could not be read: " << themingsPathText(path));
        return nullptr;
    }
    // A file that holds no theme is set aside like an unreadable one: the
    // model opens without it, and it is not written over.
    if (root["Thematics"].isNull()) {
        KVON_LOG(Log::Warning, "Invalid theme document");
        SideFile::SetAside(path, "it holds no theme");
        return nullptr;
    }
    if (!root["Thematics"]["Theme"].isObject()) {
        KVON_LOG(Log::Warning, "Invalid theme document (the 'Theme' element is missing.");
        SideFile::SetAside(path, "it holds no theme");
        return nullptr;
    }
    api::ThemingConfig config;
    if (!config.from(root["Thematics"]["Theme"])) {
        SideFile::SetAside(path, "its theme has values of the wrong type");
        return nullptr;
    }
    // The file name overrides any identifier stored inside, because Write and Remove build the
    // path from the identifier: "ab-1.json" is read with the id "ab-1".
    config.id = File::BaseName(path);
    return api::ThemingFactory::Instance().Create(themingsDocumentDb(document), config);
}

bool ThemingsDeserializer::ReadFolder(const std::wstring& kind, const KvonDocument* document, const Collect& collect)
{
    const std::wstring folder = ThemingsSerializer::ThemingFolder(document, kind);
    if (folder.empty())
        return false;
    // One bad file does not stop the others; it only turns the result false. A folder without
    // matching files gives true.
    bool all = true;
    for (const std::wstring& name : SideFile::ListFiles(folder, L"*.json")) {
        const std::wstring path = folder + name;
        // Only a name that is an identifier can be written back.
        if (!ThemingsSerializer::IsFileSafeId(File::BaseName(path))) {
            KVON_LOG(Log::Warning, "The following theming file is not named after a theme: " << themingsPathText(path));
            all = false;
            continue;
        }
        // The answer of collect is not used here: the result speaks of reading, not of what the
        // receiver did with the theme.
        if (const auto theme = ReadTheme(path, document))
            collect(theme);
        else
            all = false;
    }
    return all;
}

bool ThemingsDeserializer::ImportFromFile(const std::wstring& path, const KvonDocument* document,
                                          const Collect& collect)
{
    Dom root;
    // The user's own file: it stays where it is whatever it holds.
    if (SideFile::ReadJson(path, SideFile::DataCap, root, nullptr, File::PathName(path), true)
        != SideFile::Status::Ok) {
        KVON_LOG(Log::Warning, "The following theming file could not be read: " << themingsPathText(path));
        return false;
    }
    const Dom& thematics = root["Thematics"];
    if (thematics.isNull()) {
        KVON_LOG(Log::Warning, "Invalid theme document");
        return false;
    }
    // These pointers refer into root, which must stay alive and unchanged until the loop below is
    // done. A single object counts as a list of one.
    std::vector<const Dom*> configs;
    if (thematics.isArray())
        for (const Dom& item : thematics.array())
            configs.push_back(&item);
    else
        configs.push_back(&thematics);
    const Database* db = themingsDocumentDb(document);
    bool ok = true;
    for (const Dom* item : configs) {
        api::ThemingConfig config;
        if (!config.from(*item))
            continue;
        // A new identifier lets the same file be imported twice without the copies sharing one.
        // The braces are left out because IsFileSafeId refuses them; hex digits and hyphens pass.
        config.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();
        // collect stands to the left of && so that it still runs after an earlier refusal: answers
        // of yes, no, yes make three calls and return false. Entries that do not parse, or for
        // which the factory gives null, are skipped without affecting the result.
        if (const auto theme = api::ThemingFactory::Instance().Create(db, config))
            ok = collect(theme) && ok;
    }
    return ok;
}

bool ThemingsDeserializer::Read(const std::wstring& path, const Database* db, const Collect& collect)
{
    Dom root;
    const std::wstring xmlPath = File::ReplaceExtensionName(path, L"xml");
    const SideFile::Status json = SideFile::ReadJson(path, SideFile::DataCap, root, nullptr, std::wstring(), true);
    // The XML file is tried only when the JSON one does not read; both fill the same root, so the
    // code below need not know the source.
    if (json != SideFile::Status::Ok) {
        std::string bytes;
        if (SideFile::Read(xmlPath, SideFile::DataCap, bytes) != SideFile::Status::Ok
            || !DomReaderXml::FromString(bytes, root))
            return false;
    }
    const Dom& thematics = root["Thematics"];
    if (thematics.isNull()) {
        KVON_LOG(Log::Warning, "Invalid theme document");
        return false;
    }
    std::vector<const Dom*> configs;
    // Three shapes are accepted: an array directly under "Thematics", an array under
    // "Thematics"/"Theme", or one object there. With any other shape the list stays empty and the
    // call still returns true.
    const Dom& list = thematics.isArray() ? thematics : thematics["Theme"];
    if (list.isArray())
        for (const Dom& item : list.array())
            configs.push_back(&themingsUnwrap(item));
    else if (list.isObject())
        configs.push_back(&list);
    for (const Dom* item : configs) {
        api::ThemingConfig config;
        if (!config.from(*item))
            continue;
        // The configuration goes to the factory without a new identifier, unlike in
        // ImportFromFile, and the answer of collect is ignored.
        if (const auto theme = api::ThemingFactory::Instance().Create(db, config))
            collect(theme);
    }
    return true;
}

} // namespace kvon
