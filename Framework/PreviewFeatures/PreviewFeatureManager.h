#pragma once

#include <Oriv_Application/ISessionModule.h>

#include <QPointer>
#include <QSettings>

#include <map>
#include <memory>
#include <string>

namespace kvon {

class PreviewFeature;

// The registry of preview features, a module of the application session.
// With settings it keeps each feature's enabled state under
// "PreviewFeature_<id>" ("PreviewApplication_<id>" for a preview application) across runs; without, it registers without
// persistence. Main thread only.
class PreviewFeatureManager : public IAppSessionModule {
public:
    static constexpr const char* ModuleName = "PreviewFeatureManager";
    using Features = std::map<std::string, std::shared_ptr<PreviewFeature>>;

    // `settings` is not owned and may be null.
    explicit PreviewFeatureManager(QSettings* settings);
    ~PreviewFeatureManager() override;
    PreviewFeatureManager(const PreviewFeatureManager&) = delete;
    PreviewFeatureManager& operator=(const PreviewFeatureManager&) = delete;

    // Files the manager's factory with the application session; the manager
    // it makes uses the application's user settings. True when filed.
    static bool Register();
    static void UnRegister();
    // The manager of the running application's session, or null.
    static PreviewFeatureManager* Get();

    void onLoad() override;
    void onUnload() override;

    // False (logged) when the id is registered already; the first one stays.
    bool registerPreviewFeature(const std::shared_ptr<PreviewFeature>& feature);
    // False (logged) when the id is not registered.
    bool unRegisterPreviewFeature(const std::string& id);
    // Empty (logged) when the id is not registered.
    std::shared_ptr<PreviewFeature> getPreviewFeature(const std::string& id) const;
    // False (logged) when the id is not registered.
    bool isEnabled(const std::string& id) const;
    bool isRegistered(const std::string& id) const;
    bool previewsAvailable() const;
    // In id order.
    const Features& getAllRegisteredPreviewFeatures() const { return m_features; }

private:
    void unbindFrom(PreviewFeature& feature);

    Features m_features;
    QPointer<QSettings> m_settings;
};

} // namespace kvon
