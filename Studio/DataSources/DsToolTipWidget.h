#pragma once

// "Tooltip": the link and the tooltip the imported features show, and for
// points of interest the distance within which the tooltip shows. Both
// editors offer the attributes all target classes share.

#include "DsCfgWidget.h"

class QLabel;

namespace kvon {

class ExtendedLineEdit;
class HtmlEditorWidget;
class LinkEdit;
class MultiLengthValue;
class ToolTipEdit;
template <class T>
class MultiValueEdit;

class DsToolTipWidget : public DsCfgWidget {
    Q_OBJECT

public:
    explicit DsToolTipWidget(QWidget* parent);
    ~DsToolTipWidget() override;

    QString caption() const override { return tr("Tooltip"); }
    int order() const override { return 6; }

public Q_SLOTS:
    bool update() override;

private:
    LinkEdit* m_linkEdit = nullptr;
    HtmlEditorWidget* m_toolTipEdit = nullptr;
    QLabel* m_proximityLabel = nullptr;
    ExtendedLineEdit* m_proximityEdit = nullptr;
    MultiValueEdit<ToolTipEdit>* m_link = nullptr;
    MultiValueEdit<HtmlEditorWidget>* m_toolTip = nullptr;
    MultiLengthValue* m_proximity = nullptr;
};

} // namespace kvon
