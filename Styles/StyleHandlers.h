#pragma once

// The handlers through which styles take part in exporting, importing and
// deleting style catalogues. They travel as shared pointers by reference,
// so a style may create the handler when the pointer is empty and hand it
// back to the caller, who runs it once at the end.

#include <memory>
#include <string>

namespace kvon {

class IStyleExportHandler {
public:
    virtual ~IStyleExportHandler();
    // The final step of an export, given the path of the export file.
    virtual bool run(const std::wstring& path);
};

class IStyleCleanupHandler {
public:
    virtual ~IStyleCleanupHandler();
    // Called once after the catalogue was deleted.
    virtual void cleanup() = 0;
};

class IStyleOwnerHandler {
public:
    virtual ~IStyleOwnerHandler();
    // The replacement of a name re-mapped during an import; empty when none.
    virtual std::string mapName(const std::string& name) = 0;
};

// One import handler serves every style imported from one file.
class IStyleImportHandler {
public:
    IStyleImportHandler() = default;
    IStyleImportHandler(const IStyleImportHandler&) = default;
    IStyleImportHandler& operator=(const IStyleImportHandler&) = default;
    virtual ~IStyleImportHandler();

    bool done() const { return m_done; }
    void setDone() { m_done = true; }

    const std::wstring& importFileName() const { return m_importFileName; }
    // Also reads the first style id listed under "styles" of the JSON side
    // file (same folder and base name, ".json") into catalogId.
    void setImportFileName(const std::wstring& fileName);

    const std::wstring& catalogId() const { return m_catalogId; }
    void setCatalogId(const std::wstring& id) { m_catalogId = id; }

    std::shared_ptr<IStyleOwnerHandler> privateHandler() const { return m_privateHandler; }
    void setPrivateHandler(const std::shared_ptr<IStyleOwnerHandler>& handler) { m_privateHandler = handler; }

private:
    bool m_done = false;
    std::wstring m_importFileName;
    std::wstring m_catalogId;
    std::shared_ptr<IStyleOwnerHandler> m_privateHandler;
};

} // namespace kvon
