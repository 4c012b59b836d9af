#pragma once

// Collects the part items and template folders of the parametric styles of
// one export and packs them, with an export catalogue, into a zip beside
// the export file.

#include <Styles/StyleHandlers.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace kvon::ParametricContent {

class ParametricContentBaseHelper;

class StyleExportHandler : public IStyleExportHandler {
public:
    explicit StyleExportHandler(std::shared_ptr<ParametricContentBaseHelper> helper);
    ~StyleExportHandler() override;

    // Writes "<folder>/<base name>.zip" beside `path`; false with nothing
    // collected, no helper or a missing folder.
    bool run(const std::wstring& path) override;

    const std::string& contentDomain() const { return m_contentDomain; }
    void setContentDomain(const std::string& domain) { m_contentDomain = domain; }
    // The item uri first, then its references; the item named `name`.
    void add(const std::vector<std::wstring>& uris, const std::string& name);

private:
    std::string m_contentDomain;
    std::set<std::wstring> m_uris;
    std::map<std::wstring, std::string> m_itemNames;
    std::shared_ptr<ParametricContentBaseHelper> m_helper;
};

} // namespace kvon::ParametricContent
