#include "AssimpModelIOSystem.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>

#include <assimp/IOStream.hpp>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstring>

namespace kvon {

namespace {

// A file read whole, handed to Assimp from memory.
class AssimpModelMemoryStream : public Assimp::IOStream {
public:
    explicit AssimpModelMemoryStream(std::string bytes) : m_bytes(std::move(bytes)) { }

    size_t Read(void* buffer, size_t size, size_t count) override
    {
        if (size == 0 || count == 0 || m_at >= m_bytes.size())
            return 0;
        const size_t whole = std::min(count, (m_bytes.size() - m_at) / size);
        std::memcpy(buffer, m_bytes.data() + m_at, whole * size);
        m_at += whole * size;
        return whole;
    }
    size_t Write(const void*, size_t, size_t) override { return 0; }
    aiReturn Seek(size_t offset, aiOrigin origin) override
    {
        size_t to = 0;
        if (origin == aiOrigin_SET)
            to = offset;
        else if (origin == aiOrigin_CUR)
            to = m_at + offset;
        else if (origin == aiOrigin_END)
            to = m_bytes.size() - std::min(offset, m_bytes.size());
        else
            return aiReturn_FAILURE;
        if (to > m_bytes.size() || to < (origin == aiOrigin_CUR ? m_at : 0))
            return aiReturn_FAILURE;
        m_at = to;
        return aiReturn_SUCCESS;
    }
    size_t Tell() const override { return m_at; }
    size_t FileSize() const override { return m_bytes.size(); }
    void Flush() override { }

private:
    std::string m_bytes;
    size_t m_at = 0;
};

QString assimpModelCanonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

AssimpModelIOSystem::AssimpModelIOSystem(const std::wstring& modelFile, int64_t maxBytes)
    : m_modelFile(File::AbsoluteFilePath(modelFile)), m_maxBytes(maxBytes)
{
    const QFileInfo info(QString::fromStdWString(m_modelFile));
    m_realModelFile = assimpModelCanonical(info.absoluteFilePath()).toStdWString();
    m_folder = assimpModelCanonical(info.absolutePath()).toStdWString();
}

bool AssimpModelIOSystem::ReadModelFile(std::string& bytes)
{
    return read(QString::fromStdWString(m_modelFile).toStdString(), bytes);
}

bool AssimpModelIOSystem::Exists(const char* file) const
{
    // Only asked, never opened: a FIFO exists, and Open refuses it.
    QString path = QString::fromUtf8(file);
    if (QDir::isRelativePath(path))
        path = QFileInfo(QString::fromStdWString(m_modelFile)).absolutePath() + QLatin1Char('/') + path;
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

Assimp::IOStream* AssimpModelIOSystem::Open(const char* file, const char* mode)
{
    // Reading only: a model read writes nothing.
    if (!mode || std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+'))
        return nullptr;
    std::string bytes;
    if (!read(file, bytes))
        return nullptr;
    return new AssimpModelMemoryStream(std::move(bytes));
}

void AssimpModelIOSystem::Close(Assimp::IOStream* stream)
{
    delete stream;
}

void AssimpModelIOSystem::refuse(const std::wstring& name, const std::wstring& why)
{
    if (m_refusal.empty())
        m_refusal = L"its file '" + name + L"' " + why;
}

bool AssimpModelIOSystem::read(const std::string& file, std::string& bytes)
{
    bytes.clear();
    QString path = QString::fromUtf8(file.c_str());
    if (QDir::isRelativePath(path))
        path = QFileInfo(QString::fromStdWString(m_modelFile)).absolutePath() + QLatin1Char('/') + path;
    path = QDir::cleanPath(path);
    const std::wstring name = QFileInfo(path).fileName().toStdWString();
    const QString real = assimpModelCanonical(path);
    if (real.isEmpty()) {
        // A link that leads nowhere is refused; a missing file is Assimp's to
        // judge.
        if (QFileInfo(path).isSymLink())
            refuse(name, L"is a link that leads nowhere.");
        return false;
    }
    const std::wstring realPath = real.toStdWString();
    // The model file is the user's choice, wherever its links lead; the
    // files it names stay in its folder.
    if (realPath != m_realModelFile && (m_folder.empty() || !File::IsRootFolderOf(m_folder, realPath))) {
        refuse(name, L"lies outside the model's folder.");
        return false;
    }
    const bool counted = m_counted.count(realPath) != 0;
    const int64_t size = QFileInfo(real).size();
    if (!counted && m_bytesRead + size > m_maxBytes) {
        refuse(name, L"is too large: the model's files would hold more than "
                         + std::to_wstring(m_maxBytes / (1024 * 1024)) + L" MB.");
        return false;
    }
    std::string error;
    const SideFile::Status status = SideFile::Read(realPath, m_maxBytes, bytes, &error, File::AbsoluteDir(realPath));
    if (status != SideFile::Status::Ok) {
        // SideFile says "The file <path> was not used: <why>"; the name is ours to
        // say.
        const std::string marker = " was not used: ";
        const size_t at = error.find(marker);
        const std::string why = at == std::string::npos ? error : error.substr(at + marker.size());
        if (status != SideFile::Status::Missing)
            refuse(name, L"is refused: " + QString::fromStdString(why).toStdWString() + L".");
        return false;
    }
    if (!counted) {
        m_counted.insert(realPath);
        m_bytesRead += int64_t(bytes.size());
    }
    return true;
}

} // namespace kvon
