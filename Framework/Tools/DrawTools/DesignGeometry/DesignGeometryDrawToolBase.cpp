#include "DesignGeometryDrawToolBase.h"

namespace kvon {

DesignGeometryDrawToolBase::DesignGeometryDrawToolBase(QObject* parent)
    : DrawToolBase(parent)
{
}

DesignGeometryDrawToolBase::~DesignGeometryDrawToolBase() = default;

} // namespace kvon
