#pragma once

// Reads a clipboard document: its header values, the classes it carries
// and the extent of their features. The paste handler derives from it.

#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QString>

#include <memory>
#include <set>
#include <string>

namespace kvon {

class Dom;
class ExtractExtentReaderCallback;

class JsonClipboardReader {
public:
    JsonClipboardReader();
    virtual ~JsonClipboardReader();

    // False when the file cannot be read or is not a clipboard document.
    bool read(const QString& path);

    const BBox2d& extent() const { return m_extent; }
    const std::set<std::wstring>& classNames() const { return m_classNames; }
    const std::wstring& cityName() const { return m_cityName; }
    const std::string& sessionId() const { return m_sessionId; }
    const std::wstring& srsCode() const { return m_srsCode; }

protected:
    // The callback for the rows of one class; `table` is null when the
    // document's schema lacks it (its rows are then skipped).
    virtual std::unique_ptr<ExtractExtentReaderCallback> beginClass(const std::wstring& className,
                                                                    const fdo::TableDef* table);
    virtual void endClass(const std::wstring& className, ExtractExtentReaderCallback& callback);
    // The document's "styles" object, read whole.
    virtual void readStyles(const Dom& styles);
    // One entry of "resources": its key (never empty) and Base64 text;
    // false ends the read.
    virtual bool readResource(const std::string& key, const std::string& base64);

private:
    class Events;

    BBox2d m_extent;
    std::set<std::wstring> m_classNames;
    std::wstring m_cityName;
    std::string m_sessionId;
    std::wstring m_srsCode;
};

} // namespace kvon
