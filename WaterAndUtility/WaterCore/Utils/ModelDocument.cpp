/*
 * Locates, reads and writes one JSON document on behalf of a catalogue. Reading picks one of two
 * paths, while saving goes only to the model's own path, so a document read from the shipped copy
 * becomes the model's own at its first save. Two flags link the steps: one remembers which copy
 * was read, the other makes save refuse. Call setModel first, since without a model both paths are
 * empty.
 */
#include "ModelDocument.h"

#include "DrainageUtils.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <cctype>

namespace kvon::WaterCore {

ModelDocument::ModelDocument(const wchar_t* folder, const wchar_t* name, const char* what)
    : m_folder(folder), m_name(name), m_what(what), m_lowerWhat(what)
{
    // The cast matters because tolower is undefined for negative char values.
    if (!m_lowerWhat.empty())
        m_lowerWhat[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(m_lowerWhat[0])));
}

void ModelDocument::setModel(api::CoreModel* model)
{
    // A mark left from the previous model would block saving for the new one.
    m_model = model;
    m_unreadable = false;
    m_readOwn = false;
}

std::wstring ModelDocument::modelPath() const
{
    if (!m_model)
        return std::wstring();
    return File::ConcatPaths(File::ConcatPaths(m_model->getModelDataFolder(), m_folder), m_name + L".json");
}

std::wstring ModelDocument::shippedPath() const
{
    if (!m_model || m_model->getResourceDataFolder().empty())
        return std::wstring();
    return File::ConcatPaths(File::ConcatPaths(File::ConcatPaths(m_model->getResourceDataFolder(), L"Drainage"), m_folder),
                             m_name + L".json");
}

bool ModelDocument::read(const char* root, Dom& member)
{
    std::wstring path = modelPath();
    const bool own = !path.empty() && File::Exists(path);
    // The shipped copy stands in only for a missing file, not for a damaged one.
    if (!own)
        path = shippedPath();
    if (path.empty() || !File::Exists(path)) {
        KVON_LOG(Log::Warning, m_what << " document doesn't exist");
        return false;
    }
    Dom document;
    if (!DomReaderJson::FromFilename(path, document) || !document.isObject()) {
        KVON_LOG(Log::Warning, "Invalid " << m_lowerWhat << " document");
        // A damaged shipped copy leaves the mark off, so the model can still save its own
        // document.
        m_unreadable = own; // a damaged model's own is kept as it is
        return false;
    }
    const Dom& read = document;
    if (!read.has(root)) {
        KVON_LOG(Log::Warning, "Invalid " << m_lowerWhat << " document" << root << " element missing");
        m_unreadable = own;
        return false;
    }
    member = read[root];
    // Lets markUnreadable, called later, tell whose content was rejected.
    m_readOwn = own;
    return true;
}

bool ModelDocument::save(const Dom& document, const char* failure) const
{
    const std::wstring path = modelPath();
    if (path.empty()) {
        KVON_LOG(Log::Warning, m_what << " document not saved: no model is active.");
        return false;
    }
    if (m_unreadable) {
        KVON_LOG(Log::Warning, m_what << " document not saved: the model's document could not be read, so it is kept as it is.");
        return false;
    }
    // The JSON writer needs an existing folder, so it is created first.
    const std::wstring folder = File::AbsoluteDir(path);
    if (!File::CheckCreateDirectory(folder)) {
        KVON_LOG(Log::Error, "Failed to create the directory: " << QString::fromStdWString(folder));
        return false;
    }
    if (!ModelCore::ModelWater::DrainageUtils::SaveDomToJsonFile(path, document)) {
        KVON_LOG(Log::Error, failure);
        return false;
    }
    return true;
}

} // namespace kvon::WaterCore
