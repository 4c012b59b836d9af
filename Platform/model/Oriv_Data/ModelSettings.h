#pragma once

// The per-model settings kept in "ModelSettings.json" at the top of the
// files folder. The file is part of the undo journal (undo restores it and
// the document reloads the settings). Thread-safe; setters write the file
// at once, whole (SideFile::Write).

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <mutex>
#include <string>
#include <unordered_set>

namespace kvon {

class ModelSettings {
public:
    // The rainfall a model uses when none is chosen: the built-in IDF curve.
    static const wchar_t* const DefaultRainfallID;

    explicit ModelSettings(const std::wstring& filePath);

    const std::wstring& filePath() const { return m_path; }
    // Reads the file again (a missing file reads as no settings). True when
    // the settings differ from what was held. `ok` (may be null): false when
    // the file is there but unreadable (a link, no regular file, too large,
    // not a JSON object); it is then set aside (SideFile::SetAside) unless
    // keepDamaged, and the defaults are used. A value of the wrong kind is
    // refused alone, named in the log with the file and its key.
    bool load(bool* ok = nullptr, bool keepDamaged = false);

    bool getSketch2DMode() const;
    bool setSketch2DMode(bool on);
    bool getRightSideDriving() const; // default true
    bool setRightSideDriving(bool on);
    // Empty: not set; a stored "DefaultRainfall" reads as DefaultRainfallID.
    std::wstring getDefaultRainfallID() const;
    bool setDefaultRainfallID(const std::wstring& id);
    // Home view point as written by ViewPoint::toDom; null Dom when absent.
    Dom getHomeCameraViewPoint() const;
    bool setHomeCameraViewPoint(const Dom& viewPoint);
    bool unsetHomeCameraViewPoint();
    // Classes whose sketched features are hidden.
    std::unordered_set<ClassID> getExcludedSketchedAssetClassIdCollection() const;
    bool setExcludedSketchedAssetClassIdCollection(const std::unordered_set<ClassID>& ids);

    Dom toDom() const; // the whole settings object

private:
    bool saveLocked();
    std::wstring m_path;
    mutable std::mutex m_mutex;
    Dom m_dom;
};

} // namespace kvon
