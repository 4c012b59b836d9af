#include "IIntersectionModel.h"

namespace kvon::ModelCore {

IIntersectionModel::~IIntersectionModel() = default;
IIntersectionModel::RegionReader::~RegionReader() = default;
IIntersectionModel::ArmReader::~ArmReader() = default;
IIntersectionModel::GeometryQueries::~GeometryQueries() = default;
IIntersectionModel::PreviewTransaction::~PreviewTransaction() = default;
IIntersectionModel::Rebuilder::~Rebuilder() = default;
IIntersectionModel::Settings::~Settings() = default;

} // namespace kvon::ModelCore
