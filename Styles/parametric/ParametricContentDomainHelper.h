#pragma once

// What the three domain helpers share: the model's content library and
// parametric instance manager, taken once from the model-core service at
// construction (both empty when it is not registered), and the catalogue
// hooks answered by the service's catalogue manager of the domain.

#include <Styles/parametric/ParametricContentBaseHelper.h>

namespace kvon::ParametricContent {

class ParametricContentDomainHelper : public ParametricContentBaseHelper {
public:
    explicit ParametricContentDomainHelper(const std::wstring& contentDomain);
    ~ParametricContentDomainHelper() override;

    std::shared_ptr<ContentManagement::ContentLibrary> modelContentLibrary() override;
    std::shared_ptr<ParametricInstanceManager> parametricInstanceManager() override;
    // False without the model-core service.
    bool loadNewCatalog(const std::wstring& partFamilyClassName, const std::wstring& catalogName) override;
    bool refreshCatalog(const std::string& category, const std::string& partFamilyId) override;

private:
    std::shared_ptr<ContentManagement::ContentLibrary> m_library;
    std::shared_ptr<ParametricInstanceManager> m_instanceManager;
};

} // namespace kvon::ParametricContent
