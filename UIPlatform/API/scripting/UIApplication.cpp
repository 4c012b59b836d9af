#include <UIPlatform/API/scripting/UIApplication.h>

#include <UIPlatform/API/scripting/ScriptingPlatformFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace kvon::uiplatform::scripting {

namespace {

std::mutex& scriptingUiRegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<UIApplication*>& scriptingUiRegistry()
{
    static std::vector<UIApplication*> registry;
    return registry;
}

} // namespace

UIApplication::UIApplication(QObject* engine) : UIPScriptable(engine)
{
    service::UIPlatform::RegisterFeatureOnInit(std::make_shared<ScriptingPlatformFeature>());
    std::lock_guard<std::mutex> lock(scriptingUiRegistryMutex());
    scriptingUiRegistry().push_back(this);
}

UIApplication::~UIApplication()
{
    std::lock_guard<std::mutex> lock(scriptingUiRegistryMutex());
    auto& registry = scriptingUiRegistry();
    const auto it = std::find(registry.begin(), registry.end(), this);
    if (it != registry.end())
        registry.erase(it);
}

UIApplication* UIApplication::FindForEngine(const QScriptEngine* engine)
{
    if (!engine)
        return nullptr;
    std::lock_guard<std::mutex> lock(scriptingUiRegistryMutex());
    for (UIApplication* ui : scriptingUiRegistry()) {
        if (ui->scriptEngine() == engine)
            return ui;
    }
    return nullptr;
}

QVector<Panel*> UIApplication::getPanels()
{
    return {};
}

} // namespace kvon::uiplatform::scripting
