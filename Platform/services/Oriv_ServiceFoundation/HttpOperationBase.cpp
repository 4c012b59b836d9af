#include "HttpOperationBase.h"

namespace kvon {

HttpOperationBase::HttpOperationBase(QObject* parent)
    : QObject(parent)
{
}

HttpOperationBase::~HttpOperationBase() = default;

} // namespace kvon
