#pragma once

// The editing controller behind authoring parametric part families: it
// turns a part file with its parameter description into a new content item,
// or opens an existing item, and edits its name, placement, part sizes and
// parameter appearance through an IParametricContentView. The domain
// controllers derive from it and answer the domain's questions. UI thread
// only; copies share the item being edited.

#include <Styles/parametric/IParametricContentView.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ContentManagement {
class ContentLibrary;
}

namespace kvon {
class ParametricInstanceManager;
}

namespace kvon::ParametricContent {

class ITranslationProvider;
class PraxItem;

class ParametricContentBaseController {
public:
    using NamePairs = IParametricContentView::NamePairs;

    struct XmlParam {
        Dom value;
        std::string type;
        std::string description;
    };

    class XmlDetails {
    public:
        std::string name;
        std::string lengthUnit;
        std::string description;
        std::map<std::string, XmlParam> params;
        std::set<std::string> componentFiles;
    };

    class SourceDetails {
    public:
        std::vector<std::wstring> files;
        std::wstring folder;
        std::string xmlContent;
    };

    static const char* const UnassignedStr;
    static const char* const PRAXITEM;
    static const char* const PRAXCAT;
    static const char* const PARTS_PATH;
    static const char* const PARTS_TEMPLATES_PATH;

    ParametricContentBaseController();
    ParametricContentBaseController(const ParametricContentBaseController& other);
    ParametricContentBaseController& operator=(const ParametricContentBaseController& other);
    virtual ~ParametricContentBaseController();

    // A new item from a ".halvor" or ".kassy" part file beside its
    // parameter description.
    virtual bool setUpController(const std::wstring& partFilePath);
    // Opens an existing item: the smallest of the uris.
    virtual bool setUpController(const std::set<std::wstring>& itemUris);
    virtual bool initialize(IParametricContentView* view);
    // Derives the global names, port types and group priorities.
    virtual void prepareForSave();
    virtual bool isValid();

    virtual void setInvertUp(bool value);
    virtual void setFlipYZ(bool value);
    virtual void setTranslation(const Vec<3, double>& value);
    virtual void setRotation(const Vec<3, double>& value);
    virtual void setSubfamilyType(const std::string& type);
    // Writes the item (and, for a new one, its template folder) into the
    // model's content library; false when anything could not be written.
    virtual bool save();

    virtual bool setDomain(const std::string& domain) = 0;
    virtual bool setFamilyClassName(const std::string& className) = 0;

    virtual bool addSizeModelRow(const std::string& baseName);
    virtual bool removeSizeModelRow(int row, const std::string& partSizeId);
    virtual void setName(const std::string& name);
    virtual void setDescription(const std::string& description);
    virtual void setPartSizeDataValue(int64_t column, const std::string& partSizeId, const std::string& key,
                                      bool additional, const Dom& value);
    virtual void setAppearanceDataValue(int64_t column, const std::string& parameter, const Dom& value);
    virtual double convToMetresFactor() const;
    virtual void exportAsTemplate(Dom& templ) const;
    // The template's appearance (true) or part sizes (false).
    virtual bool importFromTemplate(const Dom& templ, bool appearance);

    virtual bool supportsUIAppearance() const = 0;
    virtual bool supportsPartSize() const = 0;
    virtual std::shared_ptr<ParametricInstanceManager> parametricInstanceManager() = 0;

    void setTranslationProvider(const std::shared_ptr<ITranslationProvider>& provider);
    void setStyleId(const std::wstring& styleId);
    const std::wstring& styleId() const { return m_styleId; }

    void updateSubfamilyTypes();
    bool referencesModelHalvor();
    std::wstring getPartPath() const;
    bool propertyExists(const std::string& name) const;
    // Values of one part size with lengths in metres, and in `key` a digest
    // that is equal for equal values (doubles compared to 6 decimals).
    Dom getPartSizeOverrides(const std::string& partSizeId, std::string& key) const;

    uint64_t numGeometryParameterGroups() const;
    uint64_t numGeometryParameters() const;
    uint64_t numGeometryParametersEditable() const;
    uint64_t numGeometryParametersVisible() const;

    // These require a set-up item.
    const std::string& getLocalName() const;
    const std::string& getLocalDescription() const;
    const std::string& getContentDomain() const;
    const std::string& getFamilyClassName() const;
    const std::string& getGeometryLengthUnit() const;
    const std::string& getPartFamilyId() const;

    bool isDirty() const { return m_dirty; }
    bool needsCatalogUpdate() const { return m_catalogUpdateNeeded; }
    bool isNewParametric() const { return m_sourceDetails != nullptr; }
    bool isReadOnly() const { return m_readOnly; }
    // Why the last set-up was refused, for the front end to show; empty
    // after a set-up that succeeded.
    const std::string& lastError() const { return m_lastError; }

    std::shared_ptr<PraxItem> praxItem() const { return m_praxItem; }
    std::shared_ptr<XmlDetails> xmlDetails() const { return m_xmlDetails; }
    std::shared_ptr<SourceDetails> sourceDetails() const { return m_sourceDetails; }

protected:
    virtual std::shared_ptr<ContentManagement::ContentLibrary> modelContentLibrary() = 0;
    virtual std::shared_ptr<XmlDetails> loadXMLdetails(const std::wstring& path);
    virtual std::shared_ptr<PraxItem> generateNewPraxItem();
    virtual void tryFindDomainDetails(std::string& name, std::string& contentDomain, std::string& familyClassName,
                                      std::string& partCategory);
    virtual void getDefinedAdditionalProperties(const std::string& familyClassName,
                                                std::map<std::string, Dom>& properties);
    // False when a source file could not be copied or written.
    virtual bool copyFilesForNewStyle();
    bool saveCatalogFile(const std::wstring& catalogPath);
    virtual void sourceFiles(const std::wstring& partFilePath,
                             const std::function<bool(const wchar_t*)>& callback) const;
    virtual NamePairs supportedPartFamilyClassNames() = 0;
    virtual std::set<std::wstring> supportedFileTypes() const;
    virtual std::string halvorFullFilePath();
    virtual NamePairs supportedSubfamilyTypes(std::string& caption) const;
    virtual std::string getSubfamilyType() const;

    std::string translate(const std::string& text) const;
    void setupPartSize(IParametricContentView* view, bool reload);
    void setupUIAppearance(IParametricContentView* view);
    void addAdditionalProperties(IParametricContentView* view);
    void removeAdditionalProperties(IParametricContentView* view, uint32_t count);
    std::vector<Dom> getAddAdditionalPropertyValues(const std::string& name, const Dom& defaultValue) const;

    static std::string loadXMLContent(const std::string& search, const std::string& replacement,
                                      const std::wstring& path);
    static bool isNumber(const std::string& text);
    static std::string doubleToHexString(double value, int digits);

    std::shared_ptr<XmlDetails> m_xmlDetails;
    std::shared_ptr<PraxItem> m_praxItem;
    std::shared_ptr<SourceDetails> m_sourceDetails;
    std::shared_ptr<ITranslationProvider> m_translationProvider;
    IParametricContentView* m_view = nullptr;
    uint32_t m_additionalPropertyCount = 0;
    bool m_readOnly = false;
    bool m_catalogUpdateNeeded = false;
    bool m_dirty = false;
    std::wstring m_styleId;
    std::string m_lastError;

private:
    bool refuse(const std::string& reason);
    std::string libraryPath(const std::wstring& uri);
};

} // namespace kvon::ParametricContent
