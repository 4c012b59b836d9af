#pragma once

// A panel layout helper over a panel schema of the application's resource
// folder ("styles/panels/<file>").

#include <UIPlatform/API/SharedPanels/PanelLayoutHelper.h>

#include <memory>
#include <string>

namespace kvon {

class StackClient;

class SimplePanelLayoutHelper : public PanelLayoutHelper {
public:
    SimplePanelLayoutHelper(std::shared_ptr<StackClient> stackClient, const wchar_t* fileName);
    ~SimplePanelLayoutHelper() override;
    SimplePanelLayoutHelper(const SimplePanelLayoutHelper&) = default;
    SimplePanelLayoutHelper& operator=(const SimplePanelLayoutHelper&) = default;

    // The resource data path, then "styles/panels/" and the file name; the
    // path ends with its separator, so none is added.
    static std::wstring DefaultJsonPath(const wchar_t* fileName);
};

} // namespace kvon
