#pragma once

// Reader of the legacy animated-view file "Pelmara.xml" (root `pelmara`,
// versions 1.0 and 1.1) into a Gyrant::Storyboard. Version 1.0 is upgraded
// in memory; the file itself is never written. Stored positions are
// geographic (or in the root's `srscode` system) and become the geocentric
// coordinates of the camera core. One instance reads one file.

#include <Oriv_Platform/Math/Vec.h>

#include <QString>

#include <memory>

class QDomElement;
class QIODevice;

namespace Gyrant {
struct CameraParameters;
class ShotRecord;
class ShotSet;
class Story;
class Storyboard;
} // namespace Gyrant

namespace kvon {

class SRSTransform;

class KvonPelmaraXmlParser {
public:
    // Inputs beyond these are refused before parsing: no real file comes
    // near them, and a deep tree would exhaust the stack.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    static constexpr int MaxDepth = 64;

    KvonPelmaraXmlParser() = default;
    virtual ~KvonPelmaraXmlParser();
    KvonPelmaraXmlParser(const KvonPelmaraXmlParser&) = delete;
    KvonPelmaraXmlParser& operator=(const KvonPelmaraXmlParser&) = delete;

    virtual bool readFile(const QString& path, Gyrant::Storyboard* target);
    // False without an error text for a null device or storyboard.
    virtual bool read(QIODevice* device, Gyrant::Storyboard* target);
    // The last error; empty until something fails.
    virtual QString errorString() const;

protected:
    // Each takes the parent element and the record to fill; true when the
    // element was found and read. Each reports its own errors.
    virtual bool readStoryboard(const QDomElement& root);
    virtual bool readStory(const QDomElement& storyboard);
    virtual bool readShotSets(const QDomElement& storyElement, Gyrant::Story* story);
    virtual bool readShots(const QDomElement& sequence, Gyrant::ShotSet* set);
    virtual bool readRecordedCameras(const QDomElement& shotElement, Gyrant::ShotRecord* shot);
    virtual bool readCamera(const QDomElement& parent, Gyrant::CameraParameters& camera);
    virtual bool readVector(const QDomElement& parent, const QString& name, double& x, double& y,
                            double& z);
    virtual bool readLeftRight(const QDomElement& shotElement, Gyrant::ShotRecord* shot);
    virtual bool readUpDown(const QDomElement& shotElement, Gyrant::ShotRecord* shot);
    virtual bool readTransition(const QDomElement& shotElement, Gyrant::ShotRecord* shot);

    void reportInvalidValue(const QString& element, const QString& attribute, const QString& text);
    void reportMissingAttribute(const QString& element, const QString& attribute);
    // Only "1.0" upgrades: each camera's `up` becomes the local vertical at
    // its centre, and the root's version becomes "1.1".
    bool upgrade(const QString& version, QDomElement& root);
    // File coordinates (through the root's system when it names one) to
    // geocentric, in place.
    void toGeocentric(Vec3d& point) const;

private:
    QString m_error;
    Gyrant::Storyboard* m_target = nullptr;
    std::shared_ptr<SRSTransform> m_transform;
};

} // namespace kvon
