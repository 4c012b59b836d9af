#pragma once

// Authoring bridge part families (abutments, decks, foundations, girders,
// piers); the content library and catalogues are the model's, asked for at
// every call.

#include <Styles/parametric/ParametricContentDomainController.h>

namespace kvon::ParametricContent {

class ParametricContentBridgeController : public ParametricContentDomainController {
public:
    ParametricContentBridgeController();

    void setSubfamilyType(const std::string& type) override;
    bool save() override;
    std::shared_ptr<ParametricInstanceManager> parametricInstanceManager() override;

protected:
    std::shared_ptr<ContentManagement::ContentLibrary> modelContentLibrary() override;
    void tryFindDomainDetails(std::string& name, std::string& contentDomain, std::string& familyClassName,
                              std::string& partCategory) override;
    void getDefinedAdditionalProperties(const std::string& familyClassName,
                                        std::map<std::string, Dom>& properties) override;
    NamePairs supportedSubfamilyTypes(std::string& caption) const override;
    std::string getSubfamilyType() const override;
    bool existingCatalogName(std::string& catalogName) override;
    void domainChanged() override { updateSubfamilyTypes(); }

private:
    bool isBridgeGirder() const;
};

} // namespace kvon::ParametricContent
