#include "CulvertProfileSymbols.h"

namespace kvon {

CulvertProfileSymbols::CulvertProfileSymbols(QwtSymbol::Style style) : GraphPlotSymbols(style, Qt::cyan) {}
CulvertProfileSymbols::~CulvertProfileSymbols() = default;

} // namespace kvon
