#pragma once

// One camera bookmark of a document: a named view point with a preview
// picture, a panorama flag and its creation time. Its id is also the name of
// its file in the bookmark folder.

#include <Oriv_Visualization/ViewPoint.h>

#include <string>

namespace kvon {

class Bookmark {
public:
    Bookmark(const std::string& name, const ViewPoint& viewPoint, const std::string& id,
             const std::string& version);

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getId() const { return m_id; }
    void setId(const std::string& id) { m_id = id; }
    const std::string& getVersion() const { return m_version; }
    const ViewPoint& getViewPoint() const { return m_viewPoint; }
    // Base64 text of a PNG picture; empty: no preview.
    const std::string& getThumbnail() const { return m_thumbnail; }
    void setThumbnail(const std::string& base64Png) { m_thumbnail = base64Png; }
    bool isPanorama() const { return m_panorama; }
    void setPanorama(bool panorama) { m_panorama = panorama; }
    const std::string& getCreationDate() const { return m_creationDate; }
    void setCreationDate(const std::string& date) { m_creationDate = date; }

    // Renders the preview (PreviewWidth x PreviewHeight) of the bookmark's
    // view in the active document view without moving its camera. Without
    // an active view the preview is cleared; a failed shot keeps the old
    // one. True when a new preview was rendered.
    bool updateImage();
    static constexpr int PreviewWidth = 100;
    static constexpr int PreviewHeight = 85;

private:
    std::string m_name;
    ViewPoint m_viewPoint;
    std::string m_id;
    std::string m_version;
    std::string m_thumbnail;
    bool m_panorama = true;
    std::string m_creationDate;
};

} // namespace kvon
