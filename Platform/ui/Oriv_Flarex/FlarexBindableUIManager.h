#pragma once

// The process-wide registry of bindable UIs: the movie addresses one by its
// uid and the registry runs that UI's command handler. Any thread may add,
// remove and dispatch; a handler runs on the dispatching thread.

#include <Oriv_Flarex/FlarexBindableUI.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvon {

class Dom;

class FlarexBindableUIManager {
public:
    static FlarexBindableUIManager& Instance();

    FlarexBindableUIManager(const FlarexBindableUIManager&) = delete;
    FlarexBindableUIManager& operator=(const FlarexBindableUIManager&) = delete;

    // False for a null UI or one registered already.
    bool addUI(const std::shared_ptr<FlarexBindableUI>& ui);
    // False when the UI was not registered. The registry only forgets the
    // UI, which keeps its handlers and bindings for whoever still holds it;
    // the flag of the second form changes nothing here.
    bool removeUI(const std::shared_ptr<FlarexBindableUI>& ui);
    bool removeUI(const std::shared_ptr<FlarexBindableUI>& ui, bool keepHandlers);
    // The first registered UI with that uid; empty when there is none.
    std::shared_ptr<FlarexBindableUI> findUI(const std::wstring& uid) const;
    // The registered UIs in the order they were added.
    std::vector<std::shared_ptr<FlarexBindableUI>> uis() const;

    // Runs the handler `command` of the first UI whose uid is `uid`. False
    // when no UI has that uid or the UI has no such handler.
    bool dispatchCommand(const std::wstring& uid, const std::string& command, const Dom& args);

private:
    FlarexBindableUIManager() = default;

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<FlarexBindableUI>> m_uis;
};

} // namespace kvon
