#include "CustomPanelFile.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QFile>
#include <QString>

namespace kvon {

static void customPanelFileRemoveKey(Dom& root, const std::string& key)
{
    // Only touch "AssetList" when it is there, so that nothing is added.
    if (root.has("AssetList") && root["AssetList"].isObject())
        root["AssetList"].remove(key);
}

bool CustomPanelFile::read(Dom& root) const
{
    std::string error;
    if (!DomReaderJson::FromFilename(m_path, root, &error) || !root.isObject()) {
        root = Dom();
        return false;
    }
    return true;
}

std::vector<std::string> CustomPanelFile::propertyNames(const Dom& root, const std::string& key,
                                                        const std::string& tag)
{
    std::vector<std::string> names;
    const Dom& panel = root["AssetList"][key]["Panels"][tag];
    for (const auto& member : panel.objects())
        names.push_back(member.first);
    return names;
}

// A missing file starts empty; a file that exists but is no JSON object is
// renamed aside first, so that the user's earlier additions stay recoverable.
bool CustomPanelFile::readForUpdate(Dom& root)
{
    m_keptAside.clear();
    if (read(root))
        return true;
    root = Dom::Object();
    const QString path = QString::fromStdWString(m_path);
    if (!QFile::exists(path))
        return true;

    // The user's own file, not a model's: logged, not reported after an open.
    m_keptAside = SideFile::SetAside(m_path, "it is no JSON object", std::wstring(), SideFile::Report::LogOnly);
    if (m_keptAside.empty()) {
        KVON_LOG(Log::Error, "The custom panel file " << path << " is not written");
        return false;
    }
    return true;
}

bool CustomPanelFile::write(const Dom& root)
{
    // Written through QSaveFile: a failed write leaves the earlier file whole.
    if (!DomWriterJson::ToFilename(m_path, root, "\t", "\r\n")) {
        KVON_LOG(Log::Warning, "The custom panel file " << QString::fromStdWString(m_path) << " was not written");
        return false;
    }
    return true;
}

bool CustomPanelFile::store(const std::string& key, const PanelProperties& panels)
{
    File::CheckCreateDirectory(File::ParentFolder(m_path));

    Dom panelsObject = Dom::Object();
    for (const auto& panel : panels) {
        if (panel.second.empty())
            continue;
        Dom& members = panelsObject[panel.first];
        for (const std::string& name : panel.second)
            members[name] = Dom(name);
    }

    Dom root;
    if (!readForUpdate(root))
        return false;
    if (panelsObject.size() == 0)
        customPanelFileRemoveKey(root, key);
    else
        root["AssetList"][key]["Panels"] = std::move(panelsObject);
    return write(root);
}

bool CustomPanelFile::reset(const std::string& key)
{
    Dom root;
    if (!readForUpdate(root))
        return false;
    customPanelFileRemoveKey(root, key);
    return write(root);
}

} // namespace kvon
