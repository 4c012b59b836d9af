#include "ComponentRoadSaveAssemblyToolController.h"

#include "IApp.h"
#include "IDoc.h"
#include "IView.h"

#include <Oriv_Json/Dom.h>

namespace kvon::ComponentModel {

ComponentRoadSaveAssemblyToolController::NameError
ComponentRoadSaveAssemblyToolController::validateName(const std::wstring& name, bool exists) const
{
    if (name.find_first_not_of(L" \t") == std::wstring::npos)
        return NameEmpty;
    // The name becomes a file name in the styles library.
    if (name.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos || name == L"." || name == L"..")
        return NameBadCharacter;
    return exists ? NameExists : NameOk;
}

bool ComponentRoadSaveAssemblyToolController::getStyleId(const std::wstring& name, std::wstring& styleId,
                                                         int& errorType) const
{
    styleId.clear();
    const std::wstring candidate = L"Component/" + name;
    errorType = validateName(name, false);
    if (errorType == NameOk && m_app && m_app->styleExists(candidate))
        errorType = NameExists;
    if (errorType != NameOk)
        return false;
    styleId = candidate;
    return true;
}

void ComponentRoadSaveAssemblyToolController::refreshDefaultName(std::wstring& name) const
{
    if (!m_app || validateName(name, false) != NameOk || !m_app->styleExists(L"Component/" + name))
        return;
    // Bounded: a library of that many numbered copies keeps the name as it is.
    for (int number = 2; number < 10000; ++number) {
        const std::wstring candidate = name + L" " + std::to_wstring(number);
        if (!m_app->styleExists(L"Component/" + candidate)) {
            name = candidate;
            return;
        }
    }
}

bool ComponentRoadSaveAssemblyToolController::addToLibrary(const std::wstring& styleId, double station,
                                                           const std::wstring& editText)
{
    if (!hasRoad() && !initializeFromActiveRoadModel())
        return false;
    const Dom section = model().sectionAt(station);
    const std::wstring prefix = L"Component/";
    if (section.size() == 0 || styleId.compare(0, prefix.size(), prefix) != 0
        || validateName(styleId.substr(prefix.size()), false) != NameOk || !m_app || !m_doc)
        return false;
    Dom references = section;
    for (Dom& r : references.array())
        r["id"] = 0; // a library assembly is instanced anew on each road
    // The style is a file of the model's folder: the step takes it back.
    if (!m_app->saveAssemblyStyle(styleId, references) || !m_doc->undoCheckpoint(editText, 0))
        return false;
    if (m_view)
        m_view->showTip(IView::TipSuccess, L"The assembly is in the library.");
    return true;
}

} // namespace kvon::ComponentModel
