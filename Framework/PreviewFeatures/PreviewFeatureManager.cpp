/*
 * Keeps preview features in a map from id to shared pointer and, when it has settings, ties each
 * feature's enabled state to a stored boolean. Registration first loads the stored value into the
 * feature, then hooks two callbacks on its properties: one writes changes back, the other restores
 * the choice when the feature becomes available. Both are bound under the manager's address, so
 * unregistering and destruction remove them through one helper. The session creates the manager
 * through a factory filed under the module name, and the static lookup asks for it by that name.
 */
#include "PreviewFeatureManager.h"

#include "PreviewFeature.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Application/IApplication.h>
#include <Oriv_Platform/Log.h>

namespace kvon {

PreviewFeatureManager::PreviewFeatureManager(QSettings* settings) : m_settings(settings) {}

PreviewFeatureManager::~PreviewFeatureManager()
{
    // Features may outlive the manager (the home screen holds them).
    for (auto& entry : m_features)
        unbindFrom(*entry.second);
}

bool PreviewFeatureManager::Register()
{
    // The lambda captures nothing and looks the settings up when the factory runs, so filing it
    // does not need the application instance yet.
    const char* name = IApplication::RegisterModuleFactory(
        []() -> ISessionModule* {
            const KvonApplication* app = KvonApplication::Instance();
            return new PreviewFeatureManager(app ? app->UserSettings() : nullptr);
        },
        ModuleName, {});
    return name != nullptr;
}

void PreviewFeatureManager::UnRegister()
{
    IApplication::UnregisterModuleFactory(ModuleName);
}

PreviewFeatureManager* PreviewFeatureManager::Get()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return nullptr;
    // The cast also gives null when the session has no such module or holds one of another type
    // under this name.
    return dynamic_cast<PreviewFeatureManager*>(static_cast<IApplication*>(app)->getModule(ModuleName));
}

void PreviewFeatureManager::onLoad() {}

void PreviewFeatureManager::onUnload() {}

bool PreviewFeatureManager::registerPreviewFeature(const std::shared_ptr<PreviewFeature>& feature)
{
    if (!feature)
        return false;
    const std::string& id = feature->getID();
    // Tested before the feature is touched, so a rejected duplicate keeps its enabled state and
    // gets no hooks.
    if (m_features.count(id)) {
        KVON_LOG(Log::Warning, "Preview feature ID '" << id << "' has already been registered.");
        return false;
    }
    if (m_settings) {
        const QString prefix = feature->isEntitlementPreview() ? QStringLiteral("PreviewApplication_")
                                                               : QStringLiteral("PreviewFeature_");
        const QString key = prefix + QString::fromStdString(id);
        // Replaces whatever state the feature came with; a key that was never stored reads as
        // false. It runs before the hooks are bound, so loading does not write the value back.
        feature->setEnabled(m_settings->value(key, false).toBool());

        // The hooks live in the feature's properties and hold the feature by
        // plain pointer; they are removed before the manager lets go of it.
        PreviewFeature* raw = feature.get();
        // Turns null if the settings object is destroyed first; the hooks then skip the write, or
        // fall back to false.
        const QPointer<QSettings> settings = m_settings;
        // An unavailable feature is switched off without losing the stored choice...
        raw->enabled().bindChanged(this, [raw, settings, key](const PreviewFeature::Property*, const Dom& value) {
            if (settings && raw->isAvailable())
                settings->setValue(key, value.asBool());
        });
        // ...which comes back when it is available again.
        raw->available().bindChanged(this, [raw, settings, key](const PreviewFeature::Property*, const Dom& value) {
            if (value.asBool())
                raw->setEnabled(settings ? settings->value(key, false).toBool() : false);
        });
    }
    // Without settings this is the only step: the feature keeps the enabled state it came with.
    m_features.emplace(id, feature);
    return true;
}

bool PreviewFeatureManager::unRegisterPreviewFeature(const std::string& id)
{
    const auto it = m_features.find(id);
    if (it == m_features.end()) {
        KVON_LOG(Log::Warning, "Can not unregister Preview feature ID '" << id << "', because it was not registered.");
        return false;
    }
    // Must come before the erase, which may drop the last reference; a feature still held
    // elsewhere would otherwise keep calling into the settings.
    unbindFrom(*it->second);
    m_features.erase(it);
    return true;
}

std::shared_ptr<PreviewFeature> PreviewFeatureManager::getPreviewFeature(const std::string& id) const
{
    const auto it = m_features.find(id);
    if (it == m_features.end()) {
        KVON_LOG(Log::Warning, "Can not get Preview feature ID '" << id << "', because it was not registered.");
        return {};
    }
    return it->second;
}

bool PreviewFeatureManager::isEnabled(const std::string& id) const
{
    const std::shared_ptr<PreviewFeature> feature = getPreviewFeature(id);
    return feature && feature->isEnabled();
}

bool PreviewFeatureManager::isRegistered(const std::string& id) const
{
    // Does not log, so this is the way to probe for an id that may be missing.
    return m_features.count(id) != 0;
}

bool PreviewFeatureManager::previewsAvailable() const
{
    // Counts registered features only; their available property is not consulted.
    return !m_features.empty();
}

void PreviewFeatureManager::unbindFrom(PreviewFeature& feature)
{
    // Also reached for features registered without settings, for which this manager bound nothing.
    feature.enabled().unbind(this);
    feature.available().unbind(this);
}

} // namespace kvon
