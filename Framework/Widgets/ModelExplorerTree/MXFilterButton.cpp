/*
 * Shows a flat icon button that, on a click, emits bttClicked with the tree item it was made for.
 */
#include "MXFilterButton.h"

#include <QIcon>

namespace kvon {

MXFilterButton::MXFilterButton(const AModelExplorerItem* item, QWidget* parent)
    : QPushButton(parent), m_item(item)
{
    setObjectName(QStringLiteral("MXFilterButton"));
    setFlat(true);
    const QIcon icon(QStringLiteral(":/Icons/MX/filter_16.png"));
    setIcon(icon);
    const QList<QSize> sizes = icon.availableSizes();
    // An icon that lists no sizes, as when its file did not load, leaves 16 by 16.
    setMaximumSize(sizes.isEmpty() ? QSize(16, 16) : sizes.first());
    connect(this, &QPushButton::clicked, this, &MXFilterButton::onClicked);
}

MXFilterButton::~MXFilterButton() = default;

void MXFilterButton::onClicked()
{
    Q_EMIT bttClicked(m_item);
}

} // namespace kvon
