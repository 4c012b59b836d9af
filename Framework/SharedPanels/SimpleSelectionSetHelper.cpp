#include "SimpleSelectionSetHelper.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>

namespace kvon {

SimpleSelectionSetHelper::SimpleSelectionSetHelper(KvonDocument& document, bool direct) : m_document(&document)
{
    const Qt::ConnectionType type = direct ? Qt::DirectConnection : Qt::AutoConnection;
    connect(&document, &KvonDocument::FeaturesChanged, this,
            [this](int classID) { onFeaturesChanged(ClassID(classID)); }, type);
    connect(&document, &KvonDocument::FeatureChanged, this,
            [this](int classID, int64_t featID) { onFeatureChanged(ClassID(classID), qint64(featID)); }, type);
    connect(&document, &KvonDocument::SelectionChanged, this, [this] { onSelectionChanged(); }, type);
    if (KvonApplication* app = KvonApplication::Instance())
        connect(app, &KvonApplication::UnitsChanged, this, [this] { onUnitsChanged(); }, type);
}

KvonDocument* SimpleSelectionSetHelper::document() const
{
    return m_document;
}

SimpleSelectionSetHelper::~SimpleSelectionSetHelper()
{
    // No notification may reach a helper whose subclass is gone.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    if (KvonApplication* app = KvonApplication::Instance())
        disconnect(app, nullptr, this, nullptr);
}

} // namespace kvon
