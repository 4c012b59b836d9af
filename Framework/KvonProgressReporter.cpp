/*
 * Pairs begin and end on one shared reporter, held for the scope's life even if another is
 * installed meanwhile.
 */
#include "KvonProgressReporter.h"

namespace kvon {

KvonProgressReporter::~KvonProgressReporter() = default;

KvonProgressReporter::Scope::Scope(const QString& title) : m_reporter(InstalledShared())
{
    if (m_reporter)
        m_reporter->begin(title);
}

KvonProgressReporter::Scope::~Scope()
{
    if (m_reporter)
        m_reporter->end();
}

} // namespace kvon
