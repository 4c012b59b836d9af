#pragma once

#include <Styles/StyleType.h>

#include <QMimeData>
#include <QString>

namespace kvon {

// A dragged style. Receivers in this process recognise it by a meta-object
// cast of the drop's MIME data; any other receiver sees the style identifier
// as plain text.
class StyleMimeData : public QMimeData {
    Q_OBJECT

public:
    StyleMimeData(StyleType type, const QString& styleId);
    ~StyleMimeData() override;

    StyleType styleType() const;
    const QString& styleID() const;

private:
    StyleType m_styleType;
    QString m_styleId;
};

} // namespace kvon
