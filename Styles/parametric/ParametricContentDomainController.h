#pragma once

// What the bridge, decoration and tunnel controllers share: a content
// domain with its part category and family classes, moving an item between
// "Unassigned" and the domain, and saving it with its catalogue entry.

#include <Styles/parametric/ParametricContentBaseController.h>

#include <string>
#include <utility>
#include <vector>

namespace kvon::ParametricContent {

class ParametricContentBaseHelper;

class ParametricContentDomainController : public ParametricContentBaseController {
public:
    struct Domain {
        std::string contentDomain;
        std::string category;
        // (identifier, caption before translation), "Unassigned" first.
        std::vector<std::pair<std::string, std::string>> classes;
        // For a domain served by its helper: the word of new items' names,
        // and whether a listed family without a valid definition stops a save.
        bool helperBacked = false;
        std::string itemWord;
        bool invalidDefinitionStops = false;
    };

    bool setDomain(const std::string& domain) override;
    bool setFamilyClassName(const std::string& className) override;
    bool supportsUIAppearance() const override { return true; }
    bool supportsPartSize() const override { return true; }
    bool save() override;
    std::shared_ptr<ParametricInstanceManager> parametricInstanceManager() override;
    const Domain& domain() const { return m_domain; }

protected:
    explicit ParametricContentDomainController(Domain domain);
    ~ParametricContentDomainController() override;
    std::shared_ptr<ContentManagement::ContentLibrary> modelContentLibrary() override;
    // A new item of a helper-backed domain is of its single class, named
    // its word + " (n)".
    void tryFindDomainDetails(std::string& name, std::string& contentDomain, std::string& familyClassName,
                              std::string& partCategory) override;
    NamePairs supportedPartFamilyClassNames() override;
    // Classifies a new item as the domain's class `className`.
    void assignDomain(std::string& name, std::string& contentDomain, std::string& familyClassName,
                      std::string& partCategory, const std::string& className, const std::string& itemName) const;
    // The catalogue of an existing item; false stops the save, an empty
    // name writes no catalogue file. Found through the helper: a listed
    // family without a valid definition gives no name.
    virtual bool existingCatalogName(std::string& catalogName);
    // Called after the domain or class changed and the view was told.
    virtual void domainChanged() {}

private:
    void updateURI();
    void showDomainChange();
    Domain m_domain;
    std::shared_ptr<ParametricContentBaseHelper> m_helper;
};

} // namespace kvon::ParametricContent
