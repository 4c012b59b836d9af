#pragma once

// One culvert on the road profile; the view highlights it in 3-D while
// its symbol is hovered.

#include <Oriv_GraphPlot/GraphPlotSymbols.h>
#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {

class CulvertProfileSymbols : public GraphPlotSymbols {
public:
    explicit CulvertProfileSymbols(QwtSymbol::Style style);
    ~CulvertProfileSymbols() override;

    ClassFeatureID culvertId;
};

} // namespace kvon
