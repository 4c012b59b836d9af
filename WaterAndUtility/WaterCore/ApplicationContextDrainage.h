#pragma once

// What the drainage objects of the water library hear about the application's
// models: the active model changing and a model closing. The application
// forwards its own notifications here (the library does not see the
// framework); process-wide caches of model data connect to empty themselves.

#include <signals.h>

namespace kvon {

namespace api {
class CoreModel;
}

class ApplicationContextDrainage {
public:
    static ApplicationContextDrainage* GetInstance();

    // The closing model; raised by onDocumentClosing.
    void onDocumentClosing(api::CoreModel* model);
    void onActiveModelChanged(api::CoreModel* model);

    signals::signal<void(api::CoreModel*)> activeModelChanged;
    signals::signal<void(api::CoreModel*)> documentClosing;

    ApplicationContextDrainage(const ApplicationContextDrainage&) = delete;
    ApplicationContextDrainage& operator=(const ApplicationContextDrainage&) = delete;

protected:
    ApplicationContextDrainage() = default;

    static ApplicationContextDrainage Instance;
};

} // namespace kvon
