#include "ComponentRoadSaveAssemblyToolController.h"

#include "IApp.h"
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

bool ComponentRoadSaveAssemblyToolController::addToLibrary(const std::wstring& name)
{
    if (!hasRoad() && !initializeFromActiveRoadModel())
        return false;
    const Dom section = model().sectionAt(m_station);
    if (section.size() == 0 || validateName(name, false) != NameOk || !m_app)
        return false;
    Dom references = section;
    for (Dom& r : references.array())
        r["id"] = 0; // a library assembly is instanced anew on each road
    const bool saved = m_app->saveAssemblyStyle(name, references);
    if (saved && m_view)
        m_view->showTip(IView::TipSuccess, L"The assembly is in the library.");
    return saved;
}

} // namespace kvon::ComponentModel
