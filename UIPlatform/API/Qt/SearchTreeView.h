/*
 * Publishes the look values of the search list as Qt properties, so code or a style sheet can set
 * them by name. Each property but indent goes through accessors declared here; indent uses
 * QTreeView's own indentation directly. The list's height reaches the surrounding layout through
 * the overridden sizeHint.
 */
#pragma once

// The list of the search drop-down: as tall as the rows it shows, never
// focused, not collapsible. Its look values live in its delegate.

#include <QColor>
#include <QTreeView>

namespace kvon::uiplatform {

// A forward declaration is enough for the pointer held here, but code that calls through
// delegate() has to include the delegate's own header.
class SearchTreeViewDelegate;

class SearchTreeView : public QTreeView {
    Q_OBJECT
    Q_PROPERTY(int indent READ indentation WRITE setIndentation)
    Q_PROPERTY(int separatorX READ separatorX WRITE setSeparatorX)
    Q_PROPERTY(int separatorWidth READ separatorWidth WRITE setSeparatorWidth)
    Q_PROPERTY(int separatorLength READ separatorLength WRITE setSeparatorLength)
    Q_PROPERTY(QColor separatorColor READ separatorColor WRITE setSeparatorColor)
    Q_PROPERTY(int itemRowHeight READ itemRowHeight WRITE setItemRowHeight)
    Q_PROPERTY(bool categoryBold READ categoryBold WRITE setCategoryBold)
    Q_PROPERTY(int itemPaddingLeft READ itemPaddingLeft WRITE setItemPaddingLeft)
    Q_PROPERTY(QColor itemHoverColor READ itemHoverColor WRITE setItemHoverColor)

public:
    explicit SearchTreeView(QWidget* parent = nullptr);
    ~SearchTreeView() override;

    QSize sizeHint() const override;

    int separatorX() const;
    void setSeparatorX(int x);
    int separatorWidth() const;
    void setSeparatorWidth(int width);
    int separatorLength() const;
    void setSeparatorLength(int length);
    QColor separatorColor() const;
    void setSeparatorColor(const QColor& color);
    int itemRowHeight() const;
    void setItemRowHeight(int height);
    bool categoryBold() const;
    void setCategoryBold(bool bold);
    int itemPaddingLeft() const;
    void setItemPaddingLeft(int padding);
    QColor itemHoverColor() const;
    void setItemHoverColor(const QColor& color);

    SearchTreeViewDelegate* delegate() const { return m_delegate; }

private:
    // In Qt's models an invalid parent index stands for the root, so the same signature covers the
    // top-level rows and the rows of a group.
    int rowsHeight(const QModelIndex& parent) const;

    // Has no default value, so the constructor must set it before delegate() is used.
    SearchTreeViewDelegate* m_delegate;
};

} // namespace kvon::uiplatform
