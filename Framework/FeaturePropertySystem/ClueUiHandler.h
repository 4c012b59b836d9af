#pragma once

// The property UI handler of clues: an icon annotation the core places along
// a piece of geometry, whose icon it may change or blank out. Icons come
// from the resource data's "Visual_Assets/Icons/"; a name that could leave
// that folder is refused.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QString;

namespace kvon {
namespace DesignGeometry {

class ClueUiHandler : public FeaturePropertyUiHandlerBase {
public:
    struct ClueRecord {
        std::wstring iconName;
        std::vector<Vec3d> points;
        Dom annoInfo;
    };

    ClueUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~ClueUiHandler() override;

    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;

    // The clue's annotation; AnnoAPI::InvalidID when there is none.
    int clueAnnotation(const std::string& name) const;
    std::vector<Vec3d> cluePath(const std::string& name) const;

    // The icon of the name from the process-wide cache, loaded on first use;
    // null when it does not load or the name holds "/", "\\" or "..".
    static std::shared_ptr<QImage> cachedClueIcon(const std::wstring& iconName);
    static bool isAcceptableIconName(const std::wstring& iconName);
    // The icon's file under the resource data folder; empty for a refused name.
    static QString clueIconPath(const QString& dataFolder, const std::wstring& iconName);

private:
    struct Clue {
        std::vector<Vec3d> points;
        int annotation;
    };
    bool readClue(const Property& bindingProperty, const Property& property, ClueRecord& record) const;
    std::vector<Vec3d> cluePoints(const Property& bindingProperty) const;
    int createClueAnnotation(const ClueRecord& record);
    void updateClue(int id, const ClueRecord& record);

    std::map<std::string, Clue> m_clues;
};

} // namespace DesignGeometry
} // namespace kvon
