#pragma once

// The scene graph of a symbol file (".sff"): what a symbol gizmo draws. No
// renderer exists on this platform, so the graph is the file's content,
// kept as it was read and never drawn or interpreted.

#include <QByteArray>

#include <memory>
#include <string>

namespace kvon {

class SceneGraph {
public:
    // Null when the file cannot be read.
    static std::shared_ptr<SceneGraph> Load(const std::wstring& path);

    const std::wstring& sourceFile() const { return m_sourceFile; }
    const QByteArray& content() const { return m_content; }

private:
    SceneGraph(std::wstring sourceFile, QByteArray content);

    std::wstring m_sourceFile;
    QByteArray m_content;
};

} // namespace kvon
