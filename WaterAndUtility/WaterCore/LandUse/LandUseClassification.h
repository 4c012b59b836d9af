#pragma once

// A land-use class: code, name, description, colour and transparency, and
// its sub-classes (a class with sub-classes is a category). Copies share
// their sub-classes.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Dom;

class LandUseClassification {
public:
    using CodeMap = std::map<int, std::shared_ptr<LandUseClassification>>;

    LandUseClassification() = default;
    LandUseClassification(const LandUseClassification&) = default;
    LandUseClassification& operator=(const LandUseClassification&) = default;
    virtual ~LandUseClassification() = default;

    std::wstring name() const { return m_name; }
    std::wstring desc() const { return m_description; }
    std::wstring color() const { return m_color; }
    int code() const { return m_code; }
    double transparency() const { return m_transparency; }
    std::vector<std::shared_ptr<LandUseClassification>> children() const { return m_children; }
    bool isCategory() const { return !m_children.empty(); }
    std::wstring getFullName() const { return m_name; }

    void setName(const std::wstring& name) { m_name = name; }
    void setDesc(const std::wstring& description) { m_description = description; }
    void setColor(const std::wstring& color) { m_color = color; }
    void setCode(const int& code) { m_code = code; }
    void setTransparency(const double& transparency) { m_transparency = transparency; }

    virtual bool toDom(Dom& dom) const;
    // A class without "SubClasses" is a leaf; "SubClasses" that is no array
    // fails. Each class read is entered in `codes` (when given), sub-classes
    // before their parent.
    virtual bool fromDom(const Dom& dom, CodeMap* codes);

private:
    std::wstring m_name;
    std::wstring m_description;
    int m_code = 0;
    std::wstring m_color;
    double m_transparency = 0.0;
    std::vector<std::shared_ptr<LandUseClassification>> m_children;
};

} // namespace kvon
