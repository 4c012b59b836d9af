/*
 * Declares two plain records with the same virtual interface, one for a pipe and one for a
 * connector. A record is filled by `from`, stored by `to` and judged by `readyToUse` as a separate
 * step. A newly made record fails that last step, because its materials are empty.
 */
#pragma once

// Pipes and the structures that join them (manholes, inlets): a shape, its
// two extents and the materials of the tube and its cap. The water library
// reads `type` and `size` directly.

#include <Styles/Style.h>

#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>

namespace kvon {

struct PipelineStyle : public Style {
    // The numbers index the table of shape names used for reading and writing, so reordering them
    // would change which shape a stored name gives.
    enum Shape : int32_t { Circle = 0, Ellipse = 1, Rectangle = 2, Channel = 3 };

    Shape type = Circle;
    Vec<2, double> size = Vec<2, double>(0.5, 0.5);
    double heightOffset = 0.0;
    std::wstring tubeMaterial;
    std::wstring capMaterial;

    // The destructor declared below would suppress the implicit moves, so the copies and moves are
    // all defaulted by hand.
    PipelineStyle() = default;
    PipelineStyle(const PipelineStyle&) = default;
    PipelineStyle(PipelineStyle&&) = default;
    PipelineStyle& operator=(const PipelineStyle&) = default;
    PipelineStyle& operator=(PipelineStyle&&) = default;
    ~PipelineStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    // False without "type".
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    // Must agree with the place of "Pipeline" in the name table of Style.cpp and with the case in
    // `CreateDefault`; `Style::from` compares this number with the one found from the stored name.
    static StyleType GetType() { return StyleType(12); }
    static std::wstring GetTypeName() { return L"Pipeline"; }
};

struct PipeConnectorStyle : public Style {
    // There is no Channel here. The other values match the pipe's, which lets both kinds share one
    // name table.
    enum Shape : int32_t { Circle = 0, Ellipse = 1, Rectangle = 2 };

    Shape type = Circle;
    Vec<2, double> size = Vec<2, double>(0.5, 0.5);
    double orientation = 0.0;
    double capOffset = 0.0;
    std::wstring tubeMaterial;
    std::wstring capMaterial;

    PipeConnectorStyle() = default;
    PipeConnectorStyle(const PipeConnectorStyle&) = default;
    PipeConnectorStyle(PipeConnectorStyle&&) = default;
    PipeConnectorStyle& operator=(const PipeConnectorStyle&) = default;
    PipeConnectorStyle& operator=(PipeConnectorStyle&&) = default;
    ~PipeConnectorStyle() override;

    StyleType getType() const override { return GetType(); }
    std::wstring getTypeName() const override { return GetTypeName(); }
    void to(Dom& body) const override;
    // False without "type".
    bool from(const Dom& body) override;
    void referencedStyles(const StyleReportCallback& visitor) const override;
    bool readyToUse(const StyleCache* cache, const PathResolver* resolver,
                    const StyleReportCallback& report) const override;

    static StyleType GetType() { return StyleType(13); }
    static std::wstring GetTypeName() { return L"PipeConnector"; }
};

} // namespace kvon
