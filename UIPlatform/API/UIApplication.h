#pragma once

#include <Oriv_Platform/Properties/PropertyList.h>

#include <memory>

namespace kvon {
namespace uiplatform {
namespace service {

class UIPlatform;

// The running application as the UI platform sees it (property "title").
// It may own the QApplication and the script engine. Only the UIPlatform
// service makes and destroys it; used on the GUI thread.
class UIApplication : public kvon::Platform::Properties::PropertyList {
public:
    UIApplication(const UIApplication&) = delete;
    UIApplication& operator=(const UIApplication&) = delete;

    bool isScriptingEnabled() const;
    // Replaces the script engine by a fresh one; false without scripting.
    bool clearScript();
    // Hands the UTF-8 text to the script engine (clearing it first when
    // asked). True when the text was evaluated, whatever the script's
    // outcome; false without an engine, for an empty text or when the
    // clearing failed.
    bool runScript(const char* script, bool clearFirst);

private:
    friend class UIPlatform;
    friend struct std::default_delete<UIApplication>;

    // applicationExists false: makes its own QApplication.
    UIApplication(bool applicationExists, bool enableScripting);
    ~UIApplication() override;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
