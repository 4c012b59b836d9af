/*
 * Implements a tree item that holds one filter and can contain further items of its own kind. Only
 * the filter text and the item roles are stored; paths and combined filters are worked out on
 * demand by walking the parents, so a changed outer filter needs no refresh below it. Cloning
 * builds a detached subtree recursively and gives it fresh identities.
 */
#include "SubTypeItem.h"

#include <Oriv_Platform/Files/StringUtils.h>

#include <algorithm>

namespace kvon {

quint64 SubTypeItem::NextIdUnder(const QStandardItem& parent)
{
    // Gaps are not refilled: children with Ids 1 and 4 lead to 5. An Id is handed out again only
    // when no child holds it or a larger one.
    quint64 largest = 0;
    for (int r = 0; r < parent.rowCount(); ++r)
        if (const QStandardItem* item = parent.child(r, 0))
            largest = std::max(largest, item->data(AModelExplorerItem::IdRole).toULongLong());
    return largest + 1;
}

QString SubTypeItem::NewGuid()
{
    return QString::fromStdWString(StringUtils::CreateGuid());
}

SubTypeItem::SubTypeItem(const QString& text, const QString& filter, const QString& iconPath)
    : AModelExplorerItem(text, iconPath)
    , m_filter(filter)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
}

SubTypeItem::~SubTypeItem() = default;

QVariant SubTypeItem::data(int role) const
{
    switch (role) {
    case SelectableRole:
    case VisibleRole:
    case LodRole:
    case LayerRole:
        // Without a parent, as for a fresh clone, the item's own stored value answers instead.
        if (const QStandardItem* up = parent())
            return up->data(role);
        break;
    default:
        break;
    }
    return AModelExplorerItem::data(role);
}

SubTypeItem* SubTypeItem::clone() const
{
    auto* copy = new SubTypeItem(text(), m_filter, iconPath());
    copy->setData(data(ColorRole), ColorRole);
    // Read through data(), this is the parent's answer, so the copy carries it while it has no
    // parent of its own.
    copy->setData(data(SelectableRole), SelectableRole);
    copy->setData(data(ProposalNameRole), ProposalNameRole);
    copy->setIcon(icon());
    // Qt's roles and ClassNameRole; HighlightedRole and LinkRole stay behind.
    for (int role = 0; role <= ClassNameRole; ++role)
        copy->setData(data(role), role);

    for (int r = 0; r < rowCount(); ++r) {
        const auto* nested = dynamic_cast<const SubTypeItem*>(child(r, 0));
        if (!nested) // only subsets nest under a subset
            continue;
        SubTypeItem* nestedCopy = nested->clone();
        // Numbered afresh under the copy: 1, 2, ...
        nestedCopy->setData(NextIdUnder(*copy), IdRole);
        QList<QStandardItem*> row;
        // The nested copy itself goes into column 0, and appendRow hands the whole row to the
        // copy, so no cell is left to free here.
        nestedCopy->createRow(row);
        copy->appendRow(row);
    }

    // Free beside the source, where the copy is meant to go.
    const quint64 id = parent() ? NextIdUnder(*parent()) : data(IdRole).toULongLong() + 1;
    copy->setData(NewGuid(), GuidRole);
    copy->setData(id, IdRole);
    return copy;
}

int SubTypeItem::type() const
{
    return SubsetType;
}

void SubTypeItem::createRow(QList<QStandardItem*>& row)
{
    row.clear();
    row << this << createEmptyCell() << createEmptyCell() << createEmptyCell()
        << createCheckCell(HighlightedRole) << createEmptyCell();
}

QString SubTypeItem::fdoExpression() const
{
    return m_filter;
}

namespace {

fdo::Expression subTypeParse(const QString& text)
{
    return text.isEmpty() ? fdo::Expression() : fdo::Expression::FromFilterString(text.toStdWString(), nullptr, nullptr);
}

} // namespace

void SubTypeItem::setFdoExpression(const QString& filter)
{
    m_filter = filter;
}

QString SubTypeItem::fdoExpressionPath() const
{
    std::vector<const SubTypeItem*> chain;
    // The cast gives null at the feature item or at a missing parent, which ends the walk.
    for (const SubTypeItem* at = this; at; at = dynamic_cast<const SubTypeItem*>(at->parent()))
        chain.insert(chain.begin(), at);
    for (const SubTypeItem* level : chain)
        if (!subTypeParse(level->m_filter).IsValid())
            return level->m_filter;
    QString path = chain.front()->m_filter;
    // Three levels A, B and C give "((A) AND (B)) AND (C)". The two-argument arg() fills both
    // places in one pass, so a "%2" inside a filter stays plain text.
    for (size_t i = 1; i < chain.size(); ++i)
        path = QStringLiteral("(%1) AND (%2)").arg(path, chain[i]->m_filter);
    return path;
}

fdo::Expression SubTypeItem::fdoFilterPath() const
{
    const fdo::Expression own = subTypeParse(m_filter);
    if (!own.IsValid())
        return own;
    if (const auto* up = dynamic_cast<const SubTypeItem*>(parent())) {
        // The recursion ends at the top subset; a level above that does not parse is passed down
        // instead of being left out of the And.
        const fdo::Expression above = up->fdoFilterPath();
        return above.IsValid() ? fdo::Expression::And(above, own) : above;
    }
    return own;
}

QString SubTypeItem::subsetPath() const
{
    const QString id = QString::number(data(IdRole).toULongLong());
    if (const auto* up = dynamic_cast<const SubTypeItem*>(parent()))
        return QStringLiteral("%1/%2").arg(up->subsetPath(), id);
    return QLatin1Char('/') + id;
}

} // namespace kvon
