#include "AFunctionCallback.h"

namespace kvon {

AFunctionCallback::AFunctionCallback(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name)
{
}

AFunctionCallback::~AFunctionCallback() = default;

void AFunctionCallback::emitSucceeded()
{
    Q_EMIT succeeded();
}

void AFunctionCallback::emitCanceled()
{
    Q_EMIT canceled();
}

} // namespace kvon
