#pragma once

// The process's data translation service: its settings, its option manager
// (what the cloud service tells about itself) and the notifications of the
// translation jobs. The cloud service is offline here: no job ever starts,
// and there is no option manager.
//
// Main thread.

#include <QObject>
#include <QString>

#include <memory>

namespace kvon {

namespace api {
class DataImportConfig;
}
class TranslationConfiguration;
class TranslationOptionManager;

// The states of a translation job; Finished ends it.
enum class JobState : int {
    Unknown = 0,
    Created = 1,
    Uploading = 2,
    Uploaded = 3,
    Queued = 4,
    Translating = 5,
    Translated = 6,
    Downloading = 7,
    Downloaded = 8,
    Failed = 9,
    Finished = 10,
};

class TranslationManager : public QObject {
    Q_OBJECT

public:
    static TranslationManager* instance();
    ~TranslationManager() override;

    // The user's settings of the service; never null here.
    TranslationConfiguration* getTranslationConfiguration() const;
    // What the cloud service reports about itself; null while it cannot be
    // reached, which is always the case here.
    TranslationOptionManager* getTranslationOptionManager() const;

    // The status text of a configuration's translation job; empty: no job
    // runs here.
    QString getErrorMessage(const std::shared_ptr<api::DataImportConfig>& config) const;
    // Stops fetching the job's translated data; there is none to stop here.
    void StopDownloadingForFile(const QString& jobId);

Q_SIGNALS:
    void jobStateChanged(QString jobId, kvon::JobState state);
    void jobFinished(QString jobId, kvon::JobState state);
    void jobErrorMessageUpdated(QString jobId);

private:
    TranslationManager();

    std::unique_ptr<TranslationConfiguration> m_configuration;
};

} // namespace kvon

Q_DECLARE_METATYPE(kvon::JobState)
