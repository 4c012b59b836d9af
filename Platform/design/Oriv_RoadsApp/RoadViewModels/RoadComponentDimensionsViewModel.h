#pragma once

// The dimensions of a sub-selected decoration of a component road (its size
// and its offset from the edge, metres) and the part it is built from. Edits
// wait until the owner saves them, so a regeneration runs once per
// confirmed change, not per keystroke.

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_VerticalUtils/DimensionsViewModelBase.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class RoadComponentDimensionsViewModel : public DimensionsViewModelBase {
public:
    using Values = std::vector<std::pair<std::string, Dom>>;
    // Applies the confirmed values (keys of RoadComponentPropertiesViewModel); false with the reason.
    using Store = std::function<bool(const Values& values, std::wstring& why)>;
    // The picture file of a style or part; empty when it has none.
    using PictureFile = std::function<std::string(const std::string& id)>;

    RoadComponentDimensionsViewModel(const ComponentModel::RoadDecoration& decoration, Store store,
                                     PictureFile picture);
    ~RoadComponentDimensionsViewModel() override;

    int64_t decorationId() const { return m_decoration.id; }
    // Shows the stored decoration again; edits not saved are dropped.
    void reset(const ComponentModel::RoadDecoration& decoration);

    // Where the part browser opens: the part's catalogue and, for a part
    // with sizes, the size.
    std::string browsePath() const { return m_decoration.style; }
    std::string browseSubPath() const { return std::string(); }
    std::string displayText() const { return m_decoration.style; }
    std::string thumbnailPath() const;
    std::string previewImagePath() const { return thumbnailPath(); }
    std::string descriptionText() const;
    // A part picked in the browser; it becomes the decoration's style when saved.
    void setPart(const std::string& catalogPath, const std::string& partName);

protected:
    bool saveValues(const Values& values) override;
    bool acceptsValue(const std::string& name, const Dom& value, std::wstring& why) const override;

private:
    ComponentModel::RoadDecoration m_decoration;
    Store m_store;
    PictureFile m_picture;
};

} // namespace kvon
