#pragma once

// The tool that draws a new component road, laid out by elements or by
// points of intersection as the user last chose. It keeps the chosen
// assembly (component style), remembers the last ten per tool in the
// application's recently-used lists, and gives the road featurizer the
// instanced assembly the committed road is built from.

#include "RoadDrawToolBase.h"

#include <QString>

#include <string>

namespace kvon {

class ComponentRoadDrawTool : public RoadDrawToolBase {
    Q_OBJECT

public:
    explicit ComponentRoadDrawTool(std::shared_ptr<DrawToolSettings> settings, QObject* parent = nullptr);
    ~ComponentRoadDrawTool() override;

    std::wstring DrawStyle() const override { return drawStyle; }
    // Takes a component style (recorded in the tool's recently-used list and
    // given to the featurizer) or the pseudo name "Customized Assembly";
    // other styles, the same style again, or any style while draw-style
    // editing is off, change nothing.
    void SetDrawStyle(const wchar_t* style) override;
    virtual std::wstring defaultDrawStyle() const;

    // "Mru.DrawStyles.DrawTool.<tool>.<type>".
    static QString makeDrawStyleMruKey(const QString& toolName, const QString& styleTypeName);

protected:
    void setup() override;
    void teardown() override;
    // The instanced assembly of the draw style; the style id itself when it
    // cannot be instanced.
    std::wstring instantiatedDrawStyle() const;

private:
    QString drawStyleMruKey() const;

    std::wstring drawStyle;
};

} // namespace kvon
