#pragma once

#include <string>

namespace RuleSystem {

// Names a rule template: a file name (a plain name, no folders) and the
// folder it lies in. The last two texts are kept for callers that pass
// them; they select nothing here.
class ModelTemplateDataSource {
public:
    ModelTemplateDataSource(std::wstring templateName, std::wstring folder, std::wstring reserved1 = {},
                            std::wstring reserved2 = {})
        : m_templateName(std::move(templateName)), m_folder(std::move(folder)), m_reserved1(std::move(reserved1)),
          m_reserved2(std::move(reserved2))
    {
    }

    const std::wstring& templateName() const { return m_templateName; }
    const std::wstring& folder() const { return m_folder; }

private:
    std::wstring m_templateName;
    std::wstring m_folder;
    std::wstring m_reserved1;
    std::wstring m_reserved2;
};

} // namespace RuleSystem
