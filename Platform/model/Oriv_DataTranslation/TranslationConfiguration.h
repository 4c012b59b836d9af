#pragma once

// The user's settings of the data translation service: the consent to send
// data to the cloud, whether the end-of-service notice and each cloud
// provider's translation warning are still shown, and the two switches of
// cloud translation. Stored in the application's user settings (QSettings
// of the application's organisation and name), group "DataTranslation".
//
// Main thread.

#include <QObject>
#include <QString>

#include <memory>

namespace kvon {
namespace api {
class IDataProvider;
}

class TranslationConfiguration : public QObject {
    Q_OBJECT

public:
    TranslationConfiguration();
    ~TranslationConfiguration() override;

    // False: there is no other translation service to use instead.
    bool getTranslationServiceUseDTS() const;

    bool getShowOutOfServicePromptDialog() const;
    void setShowOutOfServicePromptDialog(bool show);

    bool getHasCloudPermission() const;
    void setHasCloudPermission(bool permitted);

    // Per cloud provider (by provider GUID); true until switched off.
    bool getShowTranslationWarningMessage(const std::shared_ptr<api::IDataProvider>& provider) const;
    void setShowTranslationWarningMessage(const std::shared_ptr<api::IDataProvider>& provider, bool show);

    // The keys of the two cloud translation switches (model-review files,
    // civil-design drawings). The second keeps the key earlier versions stored.
    static constexpr const char EnableKelmoreCloudTranslation[] = "EnableKelmoreCloudTranslation";
    static constexpr const char EnableLodarCloudTranslation[] = "EnableLodarZorvikCloudTranslation";

    // The switches named by TranslationUtils' keys; false when not stored.
    bool getEnableCloudTranslation(const QString& key) const;
    void setEnableCloudTranslation(const QString& key, bool enable);

Q_SIGNALS:
    void enableCloudTranslationSettingChanged(bool enable);

private:
    QVariant value(const QString& key, const QVariant& defaultValue) const;
    void setValue(const QString& key, const QVariant& value);
};

} // namespace kvon
