#pragma once

// The configuration record of one draw tool, read from its JSON settings
// file: what it draws, how the drawn markup looks, how it snaps, the default
// properties of new features and how the tool is presented. Shared between
// the tool and the shell's palette through std::shared_ptr.

#include <Styles/LinearFeatureStyle.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Database;
namespace api {
class CoreModel;
}

class DrawToolSettings {
public:
    struct Snapping {
        int32_t type = 0; // snap-type bits
        double distance = 0.0;
        std::wstring targetClass;
    };
    struct DrawToolMenuConfig {
        QString group;    // e.g. "Sites"
        QString subgroup; // e.g. "Design"
        double weight = 0.0;
    };

    DrawToolSettings(const DrawToolSettings&) = default;
    DrawToolSettings(DrawToolSettings&&) = default;
    DrawToolSettings& operator=(const DrawToolSettings&) = default;
    DrawToolSettings& operator=(DrawToolSettings&&) = default;
    ~DrawToolSettings();

    // Reads the member "Tool" of the file; null after an error log line. A
    // base asset type that the model lacks but design geometry knows (class
    // types 2000 to 2200) is skipped quietly with `skip` set; callers clear
    // it before the call. So is, with an info line, any standard class the
    // model lacks when `shipped` says the file is one of the program's own
    // defaults (a model made by an earlier version lacks newer classes).
    static std::unique_ptr<DrawToolSettings> LoadFromFile(const api::CoreModel* model, const wchar_t* path,
                                                          bool& skip, bool shipped = false);
    static std::unique_ptr<DrawToolSettings> LoadFromFile(const Database* database, const wchar_t* path, bool& skip,
                                                          bool shipped = false);

    bool supportsSingleFeatureMode() const { return m_supportsSingleFeatureMode; }
    bool supportsScaling() const { return m_supportsScaling; }
    bool initGeomIs3d() const { return m_initGeomIs3d; }
    bool constraintBased() const { return m_constraintBased; }
    bool componentBased() const { return m_componentBased; }
    bool elementBased() const { return m_elementBased; }
    GeometryBuffer::GeometryType geometryType() const { return m_geometryType; }
    ClassType classType() const { return m_classType; }
    int32_t classID() const { return m_classID; }
    int32_t toolSortOrder() const { return m_toolSortOrder; }
    int32_t geomPointCountLimit() const { return m_geomPointCountLimit; }
    const QString& displayName() const { return m_displayName; }
    const std::wstring& toolName() const { return m_toolName; }
    const std::wstring& toolTip() const { return m_toolTip; }
    const std::wstring& iconFilename() const { return m_iconFilename; }
    const std::wstring& drawStyle() const { return m_drawStyle; }
    const MarkupStyle* lineStyle() const { return &m_lineStyle; }
    // The base asset type: the class the tool draws.
    const std::wstring& className() const { return m_lineStyle.baseAssetType; }
    // A smoothing parameter other than 0 (and not NaN).
    bool needsSmoothing() const;
    const Dom& defaultProps() const { return m_defaultProps; }
    const Dom& configuration() const { return m_configuration; }
    const std::vector<Snapping>& snappings() const { return m_snappings; }
    const std::vector<DrawToolMenuConfig>& toolbarConfig() const { return m_toolbarConfig; }

    // An empty name is refused with a warning.
    void setDisplayName(const QString& name);
    // A style compatible with the tool's class becomes its draw style and
    // goes first in the tool's recently-used styles ("Mru.DrawStyles.DrawTool."
    // and the tool name, at most 10); a bridge style only goes first in the
    // bridge styles ("Mru.BridgeDrawStyles.BridgeDrawTool"); any other, an
    // empty style or the current one changes nothing.
    void setDrawStyle(const wchar_t* style);
    // No draw style: for tools whose parts are chosen elsewhere.
    void clearDrawStyle() { m_drawStyle.clear(); }
    void setGeomPointCountLimit(const int32_t& limit) { m_geomPointCountLimit = limit; }
    void setSnappings(const std::vector<Snapping>& snappings) { m_snappings = snappings; }
    void addMenuConfig(const DrawToolMenuConfig& config) { m_toolbarConfig.push_back(config); }

    // The key of the tool's recently-used draw styles.
    QString mruKey() const;

protected:
    DrawToolSettings();

private:
    bool m_supportsSingleFeatureMode = false;
    bool m_supportsScaling = false;
    bool m_initGeomIs3d = false;
    bool m_constraintBased = false;
    bool m_componentBased = false;
    bool m_elementBased = false;
    GeometryBuffer::GeometryType m_geometryType = GeometryBuffer::GeometryType(0);
    ClassType m_classType = 0;
    int32_t m_classID = -1;
    int32_t m_toolSortOrder = INT_MAX;
    int32_t m_geomPointCountLimit = INT_MAX;
    QString m_displayName;
    std::wstring m_toolName;
    std::wstring m_toolTip;
    std::wstring m_iconFilename;
    std::wstring m_drawStyle;
    MarkupStyle m_lineStyle;
    Dom m_defaultProps;
    Dom m_configuration;
    std::vector<Snapping> m_snappings;
    std::vector<DrawToolMenuConfig> m_toolbarConfig;
};

} // namespace kvon
