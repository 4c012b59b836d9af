/*
 * Passes a question to the application's installed prompt, or logs it and returns the caller's
 * default answer when there is none.
 */
#include "KvonPrompt.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Platform/Log.h>

namespace kvon {

KvonPrompt::~KvonPrompt() = default;

KvonPrompt* KvonPrompt::Installed()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->Prompt() : nullptr;
}

KvonPrompt::Button KvonPrompt::ask(Icon icon, Over over, const QString& title, const QString& text, int buttons,
                                   Button defaultButton)
{
    if (KvonPrompt* prompt = Installed())
        return prompt->show(icon, over, title, text, buttons, defaultButton);
    // Questions are logged as warnings: the last branch takes whatever is neither information nor
    // critical.
    const Log::Level level = icon == Icon::Information ? Log::Info
                             : icon == Icon::Critical  ? Log::Error
                                                       : Log::Warning;
    KVON_LOG(level, title << ": " << text);
    return defaultButton;
}

} // namespace kvon
