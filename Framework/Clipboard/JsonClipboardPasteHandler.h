#pragma once

// Pastes the features of a clipboard document into a model while reading
// it: each class through a FeatureCallback, sharing one GUID map; the
// resources go into the model's files folder, the styles are kept for the
// caller to import.

#include "JsonClipboardReader.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QString>

#include <map>
#include <vector>

namespace kvon {

namespace api {
class CoreModel;
}

class JsonClipboardPasteHandler : public JsonClipboardReader {
public:
    // `position` and `sourceExtent` in longitude and latitude; `srsCode` is
    // the document's coordinate system.
    JsonClipboardPasteHandler(api::CoreModel* target, bool overwrite, const Vec2d& position,
                              const BBox2d& sourceExtent, const std::wstring& srsCode);
    ~JsonClipboardPasteHandler() override;

    // The target model's areas that changed, per class.
    const std::map<short, std::vector<BBox2d>>& regions() const { return m_regions; }
    const std::vector<ClassFeatureID>& pastedFeatures() const { return m_pasted; }
    // The document's "styles" object (null when it has none).
    const Dom& styles() const { return m_styles; }

protected:
    std::unique_ptr<ExtractExtentReaderCallback> beginClass(const std::wstring& className,
                                                            const fdo::TableDef* table) override;
    void endClass(const std::wstring& className, ExtractExtentReaderCallback& callback) override;
    void readStyles(const Dom& styles) override;
    // Writes the file under the target's files folder (an existing one only
    // with the overwrite flag); a key that is absolute, climbs out with
    // "..", or passes through a link is skipped.
    bool readResource(const std::string& key, const std::string& base64) override;

private:
    api::CoreModel* m_target;
    bool m_overwrite;
    Vec2d m_position;
    BBox2d m_sourceExtent;
    std::map<short, std::vector<BBox2d>> m_regions;
    std::vector<ClassFeatureID> m_pasted;
    ClassID m_classId = 0;
    std::map<std::wstring, std::wstring> m_guidMap;
    std::wstring m_srsCode;
    Dom m_styles;
};

} // namespace kvon
