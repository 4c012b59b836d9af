#pragma once

// A material: a plain colour, a built-in effect, or a texture with its
// placement; plus the lighting colours. A material group maps the part names
// of a feature ("Roadway", "Sidewalk", ...) to material ids.

#include <Styles/Style.h>

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <map>

namespace kvon {

struct MaterialStyle : public Style {
    struct TexParams {
        // Present or absent as a whole; its values are kept while absent.
        struct Anchor {
            bool present = false;
            Vec<2, double> position;
            double rotation = 0.0; // degrees
            explicit operator bool() const { return present; }
        };

        Vec<2, double> size;       // model units one repetition covers
        Mat<3, double> transform;  // on (u, v, 1), column by column
        Anchor anchor;

        // Non-zero finite size, finite transform and anchor.
        bool valid() const;
        // Surface point (x, y, 1) to texture coordinates; all zero but the
        // last element when the parameters are not valid.
        Mat<3, double> getTextureMatrix() const;
    };

    std::wstring uri; // a colour id, a built-in effect id or a resource
    TexParams texParams;
    Color ambient;
    Color emissive;
    Color specular;
    double glossiness;

    MaterialStyle();
    MaterialStyle(const MaterialStyle&) = default;
    MaterialStyle(MaterialStyle&&) = default;
    MaterialStyle& operator=(const MaterialStyle&) = default;
    MaterialStyle& operator=(MaterialStyle&&) = default;
    ~MaterialStyle() override;

    Color diffuse() const;
    bool isColor() const;
    bool isBuiltIn() const;
    bool isTexture() const { return !isColor() && !isBuiltIn(); }

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    // False without a uri, or for a texture without a "texParams" object.
    bool from(const Dom& body) override;
    void referencedResources(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(11); }
    static std::wstring GetTypeName() { return L"Material"; }
};

struct MaterialGroupStyle : public Style {
    std::map<std::wstring, std::wstring> mappings; // part name to material id
    std::wstring defaultMaterial;

    MaterialGroupStyle() = default;
    MaterialGroupStyle(const MaterialGroupStyle&) = default;
    MaterialGroupStyle(MaterialGroupStyle&&) = default;
    MaterialGroupStyle& operator=(const MaterialGroupStyle&) = default;
    MaterialGroupStyle& operator=(MaterialGroupStyle&&) = default;
    ~MaterialGroupStyle() override;

    // The mapped material (even an empty one), else the default.
    std::wstring getMaterial(const std::wstring& partName) const;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    // False when "mappings" is not an object.
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(10); }
    static std::wstring GetTypeName() { return L"MaterialGroup"; }
};

} // namespace kvon
