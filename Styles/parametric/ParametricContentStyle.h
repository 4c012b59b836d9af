#pragma once

// The style of kind 27 ("Parametric Models"): binds a style to one part
// family of the model's content library by content domain, category (the
// family's class name) and family id. A style stored or copied under a new
// id gets its own copy of the family; a renamed style carries its name into
// the family's item and catalogue entry. Exporting packs the family with its
// templates beside the export file, importing unpacks and merges them, and
// deleting removes families that no remaining style uses.

#include <Styles/Style.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ContentManagement {
class ContentLibrary;
class PartDefinition;
} // namespace ContentManagement

namespace kvon::ParametricContent {

class ParametricContentBaseHelper;

class ParametricContentStyle : public Style {
public:
    // Given (item id, item uri); its answer is not used.
    using CatalogVisitor = std::function<bool(const char*, const char*)>;

    ParametricContentStyle();
    // Copies the id, the hash and the body texts; the working state starts afresh.
    ParametricContentStyle(const ParametricContentStyle& other);
    // Copies only the body texts.
    ParametricContentStyle& operator=(const ParametricContentStyle& other);
    ~ParametricContentStyle() override;

    static std::unique_ptr<Style> CreateObject();
    static StyleType GetType() { return StyleType(27); }
    static std::wstring GetTypeName() { return L"Parametric Models"; }
    static const std::string DefaultIconPath;
    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }

    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void prepareToDom(const std::wstring& styleId) const override;
    void finishToDom() const override;
    void onBeforeDelete(std::shared_ptr<IStyleCleanupHandler>& handler) const override;
    bool exportReferences(std::shared_ptr<IStyleExportHandler>& handler) const override;
    bool importReferences(std::shared_ptr<IStyleImportHandler>& handler) const override;
    void prepareForUpdate() const override;
    void finishUpdate() const override;
    std::wstring previewSource() const override;
    void referencedParts(const StyleReportCallback& callback) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    const std::string& name() const { return m_name; }
    const std::string& description() const { return m_description; }
    const std::string& category() const { return m_category; }
    const std::string& contentDomain() const { return m_contentDomain; }
    const std::string& partFamilyId() const { return m_partFamilyId; }
    uint16_t revision() const { return m_revision; }
    void setName(const std::string& value) { m_name = value; }
    void setDescription(const std::string& value) { m_description = value; }
    void setCategory(const std::string& value) { m_category = value; }
    void setContentDomain(const std::string& value) { m_contentDomain = value; }
    void setPartFamilyId(const std::string& value) { m_partFamilyId = value; }
    void clearPreviewSource() { m_previewSource.clear(); }
    // Part item uris reported instead of the helper's answer.
    void setReferencesOverride(const std::vector<std::wstring>& uris) { m_referencesOverride = uris; }

    // Binds the style to a part found through the domain's helper; false,
    // changing nothing but an empty domain, when the part is not found.
    bool resolveReferences(const std::string& contentDomain, const std::string& category,
                           const std::string& partFamilyId);
    bool resolveReferences(const std::string& category, const std::string& partFamilyId,
                           ContentManagement::PartDefinition& definition);

    // The JSON of a file; null when it is missing, unreadable or no JSON.
    static Dom domFromFile(const std::wstring& path);
    // Visits the template folder uris ("/Parts/Templates...", ending with
    // "/") that the item references; with `localOnly` only those in a
    // model's own content, and false for an item outside it.
    static bool getPraxitemTemplates(const ContentManagement::ContentLibrary* library, const std::wstring& itemUri,
                                     const StyleReportCallback& visitor, bool localOnly);
    // The catalogue name for families of styles with this id.
    static std::wstring getTargetStyleCatalogName(const std::wstring& styleId, const std::wstring& contentDomain);
    // Merges the source catalogue into the target (created as a copy when
    // missing) and visits every item of the result.
    static bool mergeCatalogs(const std::wstring& source, const std::wstring& target, const CatalogVisitor& visitor);
    // Visits the items of an existing catalogue and saves it; false for a
    // missing one (nothing is created).
    static bool updateCatalogReference(const std::wstring& path, const CatalogVisitor& visitor);
    // For each family id, the preview image (200.jpg, else dim.jpg) of the
    // first template folder of the item whose uri the entry holds; empty
    // when none.
    bool loadImageParts(std::map<std::string, std::string>& images) const;

private:
    std::shared_ptr<ParametricContentBaseHelper> helper() const;
    void referencedPartInfo(const StyleReportCallback& visitor) const;
    bool duplicateFamilyPart(const std::string& oldId, const std::wstring& targetStyleId,
                             const std::string& newId) const;
    void updateReferencedPart() const;
    void updateReferencedCatalog(const std::wstring& path) const;

    std::string m_name;
    std::string m_description;
    std::string m_category;
    std::string m_contentDomain;
    std::string m_partFamilyId;
    std::vector<std::wstring> m_referencesOverride;
    uint16_t m_revision = 1;
    mutable std::wstring m_targetStyleId;
    mutable std::wstring m_previewSource;
    mutable std::string m_duplicatedItemUri;
    mutable std::string m_writtenName;
    mutable bool m_updating = false;
    mutable bool m_referencesResolved = false;
    mutable std::shared_ptr<ParametricContentBaseHelper> m_helper;
};

} // namespace kvon::ParametricContent
