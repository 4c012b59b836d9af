#include "AnalysisInputFile.h"

#include <BridgeStructure/analysis/AnalysisFileName.h>
#include <BridgeStructure/analysis/BridgeAnalysisConstants.h>
#include <BridgeStructure/analysis/Input/Configuration.h>

#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kvon::BridgeAnalysis {

QString analysisInputPath(const QString& modelDataFolder, const Input::Configuration& configuration)
{
    const auto& bridges = configuration.bridges();
    if (modelDataFolder.isEmpty() || bridges.empty() || !bridges.front())
        return {};
    std::wstring name = bridges.front()->name();
    makeFileNameSafe(name);
    const QString folder = QString::fromStdWString(name);
    // The name comes from the model: it must stay one folder below ours.
    if (folder.isEmpty() || folder == "." || folder == ".." || folder.contains(QChar(0)))
        return {};
    return QDir(modelDataFolder).filePath(QString::fromWCharArray(BridgeAnalysisUserInputFolder()) + folder + "/"
                                          + QString::fromWCharArray(BridgeAnalysisUserInputFileName()));
}

bool writeAnalysisInput(const QString& modelDataFolder, const Input::Configuration& configuration)
{
    const QString path = analysisInputPath(modelDataFolder, configuration);
    if (path.isEmpty()) {
        KVON_LOG(Log::Error, "The analysis input has no bridge whose name can name its folder");
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        KVON_LOG(Log::Error, "Cannot make the folder " << folder.toStdWString() << " for the analysis input");
        return false;
    }
    const std::string text = configuration.toJson("\t", "\r\n");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())
        || !file.commit()) {
        KVON_LOG(Log::Error, "Cannot write the analysis input " << path.toStdWString() << ": "
                                                                 << file.errorString().toStdWString());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace kvon::BridgeAnalysis
