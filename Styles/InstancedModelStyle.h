#pragma once

// One 3-D model file placed as an instance (street furniture, trees, the
// decorations of road styles): its path, anchor, placement and the loading
// and rendering options of the graphics library.

#include <Styles/Style.h>

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_VisAPI/ModelLoadFlags.h>
#include <Oriv_VisAPI/ModelRenderFlags.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {

struct InstancedModelStyle : public Style {
    enum AnchorType : int32_t { LocalOrigin = 0, Center2D = 1, Center3D = 2, LowerLeftFront = 3 };
    // The renderer's model handling, plus custom level-of-detail models.
    enum ExtendedModelHandling : int32_t { CustomLodModels = 2147483647 };

    struct Transform {
        Vec<3, double> translation;
        Vec<3, double> rotation; // degrees about x, y and z
        Vec<3, double> scaling = Vec<3, double>(1.0, 1.0, 1.0);

        bool from(const Dom& body);
        void to(Dom& body) const;
        // T * Rx * Ry * Rz * S on column vectors.
        Mat<4, double> matrix() const;
    };

    std::wstring uri;
    AnchorType anchorType = LocalOrigin;
    Transform transform;
    ModelLoadFlags flags;
    ExtendedModelHandling modelHandling = ExtendedModelHandling(0);
    double lodDistance = 200.0;
    int32_t lodLevelCount = 1;
    std::vector<std::wstring> customLodModels;

    InstancedModelStyle() = default;
    InstancedModelStyle(const InstancedModelStyle&) = default;
    InstancedModelStyle(InstancedModelStyle&&) = default;
    InstancedModelStyle& operator=(const InstancedModelStyle&) = default;
    InstancedModelStyle& operator=(InstancedModelStyle&&) = default;
    ~InstancedModelStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    bool from(const Dom& body) override;
    void referencedResources(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver, const StyleReportCallback& report) const override;

    // The path of the model in the symbol format the application generates.
    std::wstring DeriveRelSffPath() const;
    ModelRenderFlags renderFlags() const;
    bool isCustomLod() const { return modelHandling == CustomLodModels; }
    static ExtendedModelHandling Convert(ModelRenderFlags::ModelHandling handling)
    {
        return ExtendedModelHandling(int32_t(handling));
    }

    static StyleType GetType() { return StyleType(9); }
    static std::wstring GetTypeName() { return L"3D Model"; }
};

} // namespace kvon
