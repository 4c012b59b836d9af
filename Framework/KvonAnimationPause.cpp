/*
 * Pairs pause and resume on one service, held from construction, so both reach the same object.
 */
#include "KvonAnimationPause.h"

namespace kvon {

KvonAnimationPause::~KvonAnimationPause() = default;

KvonAnimationPause::Scope::Scope() : m_pause(InstalledShared())
{
    if (m_pause)
        m_pause->pause();
}

KvonAnimationPause::Scope::~Scope()
{
    if (m_pause)
        m_pause->resume();
}

} // namespace kvon
