#pragma once

// What a component-road controller needs of the application: the styles
// library, its settings and its texts. Implemented by the tool that owns it.

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {
class Dom;
}

namespace kvon::ComponentModel {

class IApp {
public:
    virtual ~IApp();
    // The references of the assembly style; false when there is none.
    virtual bool assemblyReferences(const std::wstring& styleId, Dom& references) const = 0;
    // The style the road's definition names as its assembly.
    virtual std::wstring roadAssemblyStyle() const = 0;
    // Adds the assembly style ("Component/<name>") to the model's styles.
    virtual bool saveAssemblyStyle(const std::wstring& styleId, const Dom& references) = 0;
    // Whether the library already holds a style of that id.
    virtual bool styleExists(const std::wstring& styleId) const = 0;

    // The preview option of that name; the default is stored when absent.
    virtual uint64_t previewOption(const std::wstring& name, uint64_t defaultValue) = 0;
    // The same for a text option.
    virtual std::wstring previewOptionText(const std::wstring& name, const std::wstring& defaultValue) = 0;
    // A switch of the component-road settings; the default when absent,
    // which is not stored.
    virtual bool componentModelSetting(const std::wstring& name, bool defaultValue) const = 0;
    // The translated text of a message key with %1.. filled from the
    // arguments; empty for an unknown key.
    virtual std::wstring messageText(const std::wstring& key, const std::vector<std::wstring>& arguments) const = 0;
    // The station as the user reads it (display units).
    virtual std::wstring formatStation(double station) const = 0;
    // The offsets of the outer edges of the section that a street or
    // assembly style lays out (left negative); false (the default) when
    // the style gives no section.
    virtual bool sectionExtent(const std::wstring& styleId, double& left, double& right) const;
};

} // namespace kvon::ComponentModel
