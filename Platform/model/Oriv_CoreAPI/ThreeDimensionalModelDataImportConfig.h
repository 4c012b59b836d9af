#pragma once

// A 3-D model file to be imported, with how it is to be repaired,
// simplified and drawn. The settings are kept with the record.

#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_VisAPI/ModelRenderFlags.h>

#include <string>
#include <vector>

namespace kvon {
struct ModelMeshOptions;
}

namespace kvon::api {

class ThreeDimensionalModelDataImportConfig : public DataImportConfig {
public:
    static const wchar_t* const PROVIDER_GUID;
    // The model handling that draws hand-made levels of detail.
    static constexpr int CustomLodHandling = 2147483647;

    explicit ThreeDimensionalModelDataImportConfig(CoreModel* model);

    virtual std::wstring modelFile() const { return m_modelFile; }
    void setModelFile(const std::wstring& file) { m_modelFile = file; }

    // Repairs.
    bool flipYZ = false;             // the model's up axis is Y, not Z
    bool invertUpAxis = false;       // upside down
    bool invertOrientation = false;  // face normals point inwards
    bool invertTransparency = false; // transparent and solid areas swapped
    int simplification = 100;        // percent of the triangles kept
    bool overrideColorOn = false;    // every material replaced by overrideColor
    Color overrideColor = Color(255, 255, 255, 255);
    // A ModelRenderFlags::ModelHandling value, or CustomLodHandling.
    int modelHandling = ModelRenderFlags::AutoAdjust;
    double lodDistance = 100.0; // metres from which the first level of detail is drawn
    // Hand-made levels of detail, most detailed first (with CustomLodHandling).
    std::vector<std::wstring> customLodFiles;

    bool isCustomLod() const { return modelHandling == CustomLodHandling; }
    // How the renderer draws it; custom levels of detail are drawn as levels of detail.
    ModelRenderFlags renderFlags() const;

    // The model's 3-D model classes (file rows with a placement).
    void potentialTargetClasses(const std::function<bool(const wchar_t*)>& sink) const override;

    // Its position: amid the model's features (else its boundary), on the
    // terrain, in the model's coordinate system.
    void placeAmidModel();

    // How the file is read with the repairs above.
    ModelMeshOptions meshOptions() const;
    // Where the file's coordinates go in the model for the place `at`
    // (database coordinates): turned, scaled and lifted as placed.
    Mat4d placementTransform(const Vec3d& at) const;

    // Copies the file into the model's files folder and adds one row that
    // names it with its placement (neither placed nor positioned: amid the model).
    bool import(BBox2d& extent, uint64_t& added, uint64_t& updated, uint64_t& removed, bool keepExisting,
                bool silent) override;

protected:
    void writeMapping(QJsonObject& mapping) const override;
    void readMapping(const QJsonObject& mapping) override;

private:
    std::wstring m_modelFile;
};

// A model of the 3-D interchange format: it may bring its own levels of detail.
class MovraDataImportConfig : public ThreeDimensionalModelDataImportConfig {
public:
    static const wchar_t* const PROVIDER_GUID;

    explicit MovraDataImportConfig(CoreModel* model);
};

} // namespace kvon::api
