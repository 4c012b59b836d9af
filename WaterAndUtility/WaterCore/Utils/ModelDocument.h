#pragma once

// One JSON document of the active model's drainage catalogues (land use,
// soil): the model's own copy, N.files/<folder>/<name>.json, else the copy
// shipped in Resources/Drainage/<folder>/. A document that exists but cannot
// be read marks the catalogue: saving then refuses, so the file stays as it
// was until a good read.

#include <string>

namespace kvon {

class Dom;

namespace api {
class CoreModel;
}

namespace WaterCore {

class ModelDocument {
public:
    // `what` names the document in log lines, as "Land use" or "Soil".
    ModelDocument(const wchar_t* folder, const wchar_t* name, const char* what);

    // Forgets the last read and its mark.
    void setModel(api::CoreModel* model);
    api::CoreModel* model() const { return m_model; }
    // Empty without a model.
    std::wstring modelPath() const;
    std::wstring shippedPath() const;

    // The document's root member `root` ("LandUseModel"); false, logged
    // (level 4), when there is none to read. A damaged one marks the document.
    bool read(const char* root, Dom& member);
    // After a read whose content the catalogue cannot use: marks the document
    // when it was the model's own.
    void markUnreadable() { m_unreadable = m_readOwn; }
    bool unreadable() const { return m_unreadable; }

    // Writes `document` as the model's own (tab indent, CR LF). False, logged,
    // without a model, after an unreadable read, or when the folder or file
    // cannot be written (`failure` is the log line for the latter).
    bool save(const Dom& document, const char* failure) const;

private:
    std::wstring m_folder;
    std::wstring m_name;
    std::string m_what;
    std::string m_lowerWhat;
    api::CoreModel* m_model = nullptr;
    bool m_unreadable = false;
    bool m_readOwn = false;
};

} // namespace WaterCore
} // namespace kvon
