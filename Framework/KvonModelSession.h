#pragma once

#include <Oriv_Application/IEditSession.h>

#include <QPointer>

#include <functional>
#include <memory>

namespace kvon {

class KvonDocument;
class KvonModel;
class KvonView;
class ISessionModule;
struct ModuleMetaData;

// The edit session of one open model. Per-model parts of the application
// (panels, stacks, the model explorer, design views) register a module
// factory once under the session type "KvonModelSession"; each session of an
// opened model makes and loads one module from every factory, and unloads and
// deletes them when the model closes.
class KvonModelSession : public IEditSession {
public:
    static constexpr const char* SessionType = "KvonModelSession";

    // The model is not owned.
    explicit KvonModelSession(KvonModel* model);
    ~KvonModelSession() override;

    const char* ID() const override;

    // The active model session, or null while no model is open.
    static KvonModelSession* Get();

    // Files the factory under "KvonModelSession"; returns the name it was
    // filed under (generated when `name` is null), or null when refused.
    static const char* RegisterModuleFactory(std::function<ISessionModule*()> factory, const char* name,
                                             std::shared_ptr<ModuleMetaData> metadata);
    static bool UnregisterModuleFactory(const char* name);
    static bool FactoryRegistered(const char* name);

    // Stores both; the application calls it before it begins the session.
    void onDocumentLoaded(KvonDocument* document, KvonView* view);

    KvonDocument* document() const { return m_document; }
    KvonModel* model() const { return m_model; }
    // Null once the view is gone: a window may delete its view before the
    // session's modules unload.
    KvonView* view() const;

private:
    KvonModel* m_model;
    KvonDocument* m_document = nullptr;
    QPointer<KvonView> m_view;
};

} // namespace kvon
