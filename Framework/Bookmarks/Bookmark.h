#pragma once

// One camera bookmark of a document: a named view point with a preview
// picture, a panorama flag and its creation time. Its id is also the name of
// its file in the bookmark folder.
//
// Name, panorama flag and preview are properties ("Bookmark.name",
// "Bookmark.panorama", "Bookmark.thumbnail") that the UI binds to; any
// change of them fires `changed` with the bookmark, unless signalling is
// blocked. The model that holds the bookmark saves it on `changed` and
// keeps names unique through the name property's before-change hook.
// Main thread only.

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <signals.h>

#include <atomic>
#include <memory>
#include <string>

namespace kvon {

class Bookmark {
public:
    using Property = Platform::Properties::Property;

    Bookmark(const std::string& name, const ViewPoint& viewPoint, const std::string& id,
             const std::string& version);
    virtual ~Bookmark();

    Bookmark(const Bookmark&) = delete;
    // Takes the other's preview, name and panorama flag, in that order, and
    // fires `changed` once (unless blocked); id, version, creation time and
    // view point stay.
    Bookmark& operator=(const Bookmark& other);

    Property* name() const { return m_nameProperty.get(); }
    Property* panorama() const { return m_panoramaProperty.get(); }
    Property* image() const { return m_thumbnailProperty.get(); }

    std::string getName() const;
    // Nothing when equal; the holder's rename rule may refuse or replace it.
    void setName(const std::string& name);
    bool isPanorama() const;
    void setPanorama(bool panorama);
    // Base64 text of a PNG picture as a Dom string; null: no preview.
    const Dom& getImage() const;
    void setImage(const Dom& image);
    // The preview as text; empty: no preview.
    std::string getThumbnail() const;
    void setThumbnail(const std::string& base64Png);

    const std::string& getId() const { return m_id; }
    void setId(const std::string& id) { m_id = id; }
    const std::string& getVersion() const { return m_version; }
    const ViewPoint& getViewPoint() const { return m_viewPoint; }
    const std::string& getCreationDate() const { return m_creationDate; }
    void setCreationDate(const std::string& date) { m_creationDate = date; }

    // While set, `changed` is not fired (a bulk change by the holder).
    void blockSignaling(bool block) { m_signalingBlocked = block; }
    bool signalingBlocked() const { return m_signalingBlocked; }

    // Renders the preview (PreviewWidth x PreviewHeight) of the bookmark's
    // view in the active document view without moving its camera. Without
    // an active view the preview is cleared; a failed shot keeps the old
    // one. True when a new preview was rendered.
    bool updateImage();
    static constexpr int PreviewWidth = 100;
    static constexpr int PreviewHeight = 85;

    signals::signal<void(Bookmark*)> changed;

private:
    std::unique_ptr<Property> createProperty(const std::string& name, const Dom& value);

    std::string m_id;
    std::unique_ptr<Property> m_nameProperty;
    std::unique_ptr<Property> m_panoramaProperty;
    std::unique_ptr<Property> m_thumbnailProperty;
    std::string m_version;
    std::string m_creationDate;
    ViewPoint m_viewPoint;
    std::atomic<bool> m_signalingBlocked{false};
    signals::connections m_connections;
};

} // namespace kvon
