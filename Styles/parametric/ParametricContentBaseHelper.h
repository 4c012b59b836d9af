#pragma once

// The domain-neutral half of a content domain's helper: finds a part family
// by category and id in the catalogues of the model's content library and
// answers its item uri, its references, name, domain and preview. The
// domain helpers supply the library, the instance manager and the two
// catalogue hooks.

#include <Oriv_ContentManager/PartDefinition.h>

#include <functional>
#include <memory>
#include <string>

namespace ContentManagement {
class ContentLibrary;
class PartsManager;
} // namespace ContentManagement

namespace kvon {
class ParametricInstanceManager;
}

namespace kvon::ParametricContent {

// Given one uri at a time; its answer is not used.
using PartUriVisitor = std::function<bool(const wchar_t*)>;

class ParametricContentBaseHelper {
public:
    explicit ParametricContentBaseHelper(const std::wstring& contentDomain);
    ParametricContentBaseHelper(const ParametricContentBaseHelper&) = delete;
    ParametricContentBaseHelper& operator=(const ParametricContentBaseHelper&) = delete;
    virtual ~ParametricContentBaseHelper();

    virtual std::shared_ptr<ContentManagement::ContentLibrary> modelContentLibrary() = 0;
    virtual std::shared_ptr<ParametricInstanceManager> parametricInstanceManager() = 0;
    virtual bool isValidPart(const std::string& category, const std::string& partFamilyId);
    // Hooks after a catalogue entry was written or a part item changed.
    virtual bool loadNewCatalog(const std::wstring& partFamilyClassName, const std::wstring& catalogName);
    virtual bool refreshCatalog(const std::string& category, const std::string& partFamilyId);
    // The item uri first, then each non-empty "Uri" of its "References";
    // `name` becomes the item's display name after the first visit.
    virtual void partReferencesWithName(const std::string& category, const std::string& partFamilyId,
                                        std::string& name, const PartUriVisitor& visitor);
    virtual void partReferences(const std::string& category, const std::string& partFamilyId,
                                const PartUriVisitor& visitor);
    // Outputs are left as they were when the part is not found; the preview
    // also when the part has no dimension details.
    virtual bool partDetails(const std::string& category, const std::string& partFamilyId, std::string& localName,
                             std::string& contentDomain, std::wstring& previewImage);
    virtual bool partItemUri(const std::string& category, const std::string& partFamilyId, std::string& catalogName,
                             std::wstring& itemUri);

    // Made on the first call that finds a library and kept from then on.
    std::shared_ptr<ContentManagement::PartsManager> partsManager();
    // The part of the first catalogue (in the manager's order) that lists
    // the id under the category, compared byte for byte; `catalogName`
    // then names that catalogue. Invalid when none does.
    ContentManagement::PartDefinition findPartDefinition(const std::string& category, const std::string& partFamilyId,
                                                         std::string& catalogName);
    const std::wstring& contentDomain() const { return m_contentDomain; }

private:
    std::wstring m_contentDomain;
    std::shared_ptr<ContentManagement::PartsManager> m_partsManager;
};

// The helper of "BridgeStructure", "DecorationStructure" or
// "TunnelStructure" (exact text); null for any other domain.
std::shared_ptr<ParametricContentBaseHelper> createParametricContentHelper(const std::wstring& contentDomain);

} // namespace kvon::ParametricContent
