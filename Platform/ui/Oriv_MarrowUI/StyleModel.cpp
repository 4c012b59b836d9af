#include "StyleModel.h"

namespace kvon {

StyleModel::StyleModel(QObject* parent)
    : QObject(parent)
{
}

StyleModel::~StyleModel() = default;

} // namespace kvon
