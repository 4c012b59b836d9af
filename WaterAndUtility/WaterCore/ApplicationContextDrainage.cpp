#include "ApplicationContextDrainage.h"

namespace kvon {

ApplicationContextDrainage ApplicationContextDrainage::Instance;

ApplicationContextDrainage* ApplicationContextDrainage::GetInstance()
{
    return &Instance;
}

void ApplicationContextDrainage::onDocumentClosing(api::CoreModel* model)
{
    documentClosing.emit(true, model);
}

void ApplicationContextDrainage::onActiveModelChanged(api::CoreModel* model)
{
    activeModelChanged.emit(true, model);
}

} // namespace kvon
