#pragma once

// One watermark of a model as stored: "<name>.json" and the picture
// "<name>.png" in the model's watermarks folder ("Resources/Watermarks/" of
// its files folder, so undo and redo restore them). The name comes from
// model data and names both files, so it must be a plain file name: a name
// that would leave the folder is refused.
//
// Main thread only.

#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Dom;
class IImage;

class Watermark {
public:
    // 0 top left, 1 top centre, 2 top right, 3 middle left, 4 centre,
    // 5 middle right, 6 bottom left, 7 bottom centre, 8 bottom right.
    using Anchor = int;

    // `folder` ends with '/'.
    explicit Watermark(const std::wstring& folder);
    ~Watermark();
    Watermark(const Watermark&) = delete;
    Watermark& operator=(const Watermark&) = delete;

    std::shared_ptr<const IImage> image; // empty when none could be loaded
    Anchor anchor = 8;
    // 0 height follows width by the picture's aspect, 1 width follows height,
    // other: both from the size.
    int32_t sizeMode = 0;
    Vec2f position{0.02f, 0.02f}; // offset from the anchor, fractions of the canvas
    Vec2f size{0.2f, 0.2f};       // fractions of the canvas
    double opacity = 1.0;
    bool visible = true;
    bool selected = false; // the panel's, never stored

    const std::wstring& getName() const { return m_name; }
    // False for a name that is no plain file name (empty, a separator, a
    // ".." or anything else that would leave the folder).
    bool setName(const std::wstring& name);
    static bool IsValidName(const std::wstring& name);

    // The picture the user chose. Setting it reads the picture and writes it
    // into the folder as the watermark's own; false (nothing changed) when it
    // is no readable picture or cannot be written.
    const std::wstring& getSourceUri() const { return m_sourceUri; }
    bool setSourceUri(const std::wstring& path);

    const std::wstring& folder() const { return m_folder; }
    std::wstring getImgResourcePath() const;
    std::wstring getJsonResourcePath() const;

    bool toDom(Dom& dom) const;
    // Reads the stored members and the picture beside the file. False, with
    // the record unchanged, for something that is no watermark or a name
    // that is no plain file name.
    bool fromDom(const Dom& dom);

    // After a rename: copies the picture stored under `oldName` to the
    // current name (a file already there is replaced); the old files stay
    // for the caller to remove. False when the copy failed.
    bool copyPictureFrom(const std::wstring& oldName);

    // Every "*.json" of the folder, in name order; the file's own name is
    // the watermark's. A missing folder holds none. False when a file could
    // not be read (the others are still listed).
    static bool GetWatermarks(const std::wstring& folder, std::vector<std::unique_ptr<Watermark>>& watermarks);

private:
    void loadImage();

    std::wstring m_folder;
    std::wstring m_name;
    std::wstring m_sourceUri;
};

} // namespace kvon
