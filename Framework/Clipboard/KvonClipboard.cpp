#include "KvonClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kvon {

KvonClipboard::KvonClipboard(QObject* parent) : QObject(parent), m_clipboard(QGuiApplication::clipboard())
{
    if (m_clipboard)
        connect(m_clipboard, &QClipboard::dataChanged, this, &KvonClipboard::onDataChanged);
}

KvonClipboard::~KvonClipboard() = default;

void KvonClipboard::onDataChanged()
{
    Q_EMIT dataChanged();
}

// Copy and paste (the clipboard document, the placement tool and its
// run-level reset) join with the model and the tools.
void KvonClipboard::onLoad() {}

void KvonClipboard::onUnload()
{
    disconnect(this, nullptr, nullptr, nullptr);
}

} // namespace kvon
