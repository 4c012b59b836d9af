#pragma once

// What the road-component stack shows of the sub-selected component of a
// component road: its definition, side and station range and each of its
// definition's attributes (with the road's overrides), or, for a
// decoration, its style, size, offset and stations. Lengths are metres.
//
// An attribute set here changes the view model's copy of the road's
// components; the copy is announced with the commit flag set, for the
// caller to store as one undo step. A decoration's size, offset and part
// are its dimensions view model's, saved into the copy when the user
// confirms them. A value the road refuses is not taken and its reason is
// announced instead.

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/TypeComponentKey.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <signals.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

namespace ComponentModel {
class IDefinitionTemplateLoader;
}
namespace ModelCore {
class IRoadModel;
}
class RoadComponentDimensionsViewModel;

class RoadComponentPropertiesViewModel : public Platform::Properties::PropertyList {
public:
    // Keys of the stack's rows; an attribute's key is its name with the
    // first letter in upper case ("curbHeight": "CurbHeight").
    static const char* const StackTitle;
    static const char* const AssetDisplayName;
    static const char* const DefId;
    static const char* const Decoration;
    static const char* const CLAttachment;
    static const char* const Side;
    static const char* const StartStation;
    static const char* const EndStation;
    static const char* const Style;
    // A component's material style: its own, else its definition's.
    static const char* const Material;
    static const char* const Size;
    static const char* const Offset;
    static const char* const Spacing;
    static const char* const SpacingOffset;
    // A decoration's turn about its vertical axis, in degrees.
    static const char* const Rotation;
    static const char* const Width;
    static const char* const Depth;
    static const char* const CurbHeight;
    static const char* const CurbDepth;
    static const char* const GutterWidth;
    static const char* const BatterHeight;

    // `road` is the road's constrained definition; `loader` finds component
    // definitions (without one only the stations and side are offered).
    // `pictureFile` finds a decoration part's picture file (empty: none).
    using PictureFile = std::function<std::string(const std::string& id)>;
    RoadComponentPropertiesViewModel(int64_t sessionHandle, const ClassFeatureID& road,
                                     std::shared_ptr<ComponentModel::IDefinitionTemplateLoader> loader,
                                     PictureFile pictureFile = PictureFile());
    ~RoadComponentPropertiesViewModel() override;
    RoadComponentPropertiesViewModel(const RoadComponentPropertiesViewModel&) = delete;
    RoadComponentPropertiesViewModel& operator=(const RoadComponentPropertiesViewModel&) = delete;

    // (road model, key, value, commit): the components changed; with commit
    // set the caller stores componentModel().
    signals::signal<void(const std::shared_ptr<ModelCore::IRoadModel>&, const std::string&, const Dom&, bool)>
        propertyChanged;
    // A value was refused, with the road's reason.
    signals::signal<void(const std::wstring&)> editRefused;

    const std::shared_ptr<ModelCore::IRoadModel>& roadModel() const { return m_road; }
    ClassFeatureID featureId() const { return m_id; }
    bool isComponentRoad() const;
    // The edited copy of the road's components.
    const ComponentModel::ComponentRoadModel& componentModel() const { return m_model; }

    // Reads the road's components again and shows the sub-selected part.
    void setSelectedComponent(const ObjectInfo& part);
    // (1, id) a component, (2, id) a decoration, (0, -1) nothing found.
    ModelCore::TypeComponentKey selectedComponentTypeKey() const { return m_key; }
    // A component laid over the centreline (its span from its offset
    // crosses it), as a divided road's median is.
    bool isComponentCLAttached() const;
    // Left (0) and right (2), the sides such a component may belong to;
    // false when it is not attached.
    bool getCenterlineAttachmentChoices(std::vector<int>& sides) const;
    // Reads the stored components again (an undo, an edit elsewhere).
    void refreshProperties();
    // The sub-selected decoration's dimensions; null for anything else.
    RoadComponentDimensionsViewModel* dimensionViewModel() const { return m_dimensions.get(); }

    static std::string attributeKey(const std::string& attribute);

    // Why a style may not be given to a component or decoration; empty when
    // it may. Unset, every style the road takes may be given.
    using StyleCheck = std::function<std::wstring(const std::string& styleId)>;
    void setStyleCheck(StyleCheck check) { m_styleCheck = std::move(check); }

private:
    void rebuild();
    void fill();
    void addValue(const std::string& key, const Dom& value, bool writable);
    // Applies a value of `key` to `model`; false with the reason when refused.
    bool apply(ComponentModel::ComponentRoadModel& model, const std::string& key, const Dom& value,
               std::wstring& why) const;
    bool loadComponents(ComponentModel::ComponentRoadModel& model) const;
    bool storeDimensions(const std::vector<std::pair<std::string, Dom>>& values, std::wstring& why);

    int64_t m_session;
    ClassFeatureID m_id;
    std::shared_ptr<ComponentModel::IDefinitionTemplateLoader> m_loader;
    PictureFile m_pictureFile;
    StyleCheck m_styleCheck;
    std::shared_ptr<ModelCore::IRoadModel> m_road;
    std::shared_ptr<RoadComponentDimensionsViewModel> m_dimensions;
    ComponentModel::ComponentRoadModel m_model;
    ObjectInfo m_part;
    ModelCore::TypeComponentKey m_key;
    // Row key to definition attribute name.
    std::map<std::string, std::string> m_attributes;
    std::set<std::string> m_kept;
    bool m_refreshing = false;
    // The key whose last change only gave its value back through a row's rounding.
    std::string m_roundTrip;
};

} // namespace kvon
