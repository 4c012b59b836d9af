#include "DesignGeometryDrawTool.h"

namespace kvon {

DesignGeometryDrawTool::DesignGeometryDrawTool(QObject* parent)
    : DesignGeometryDrawToolBase(parent)
{
}

DesignGeometryDrawTool::~DesignGeometryDrawTool() = default;

} // namespace kvon
