#include "SimplePanelLayoutHelper.h"

#include <Framework/KvonApplication.h>

namespace kvon {

SimplePanelLayoutHelper::SimplePanelLayoutHelper(std::shared_ptr<StackClient> stackClient, const wchar_t* fileName)
    : PanelLayoutHelper(std::move(stackClient), DefaultJsonPath(fileName))
{
}

SimplePanelLayoutHelper::~SimplePanelLayoutHelper() = default;

std::wstring SimplePanelLayoutHelper::DefaultJsonPath(const wchar_t* fileName)
{
    KvonApplication* app = KvonApplication::Instance();
    const std::wstring data = app ? app->GetResourceDataPath().toStdWString() : std::wstring();
    return data + L"styles/panels/" + (fileName ? fileName : L"");
}

} // namespace kvon
