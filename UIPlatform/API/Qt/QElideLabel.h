#pragma once

// A label that paints its text shortened with an ellipsis to the room it has
// and, while the text is shortened, offers the full text as its tooltip. A
// tooltip set by anybody else is never touched.

#include <QLabel>
#include <QString>

namespace kvon {
namespace uiplatform {
namespace qt {

class QElideLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool useAutoTooltip READ useAutoTooltip WRITE setUseAutoTooltip)
    Q_PROPERTY(bool textElision READ getElideMode WRITE setElideMode)
    Q_PROPERTY(ElideMode textElideMode READ getTextElideMode WRITE setTextElideMode)
    Q_PROPERTY(int sizePolicyHorizontalStretch READ getSizePolicyHorizontalStretch WRITE
                   setSizePolicyHorizontalStretch)

public:
    enum ElideMode { ElideNone = 0, ElideLeft = 1, ElideMiddle = 2, ElideRight = 3 };
    Q_ENUM(ElideMode)

    explicit QElideLabel(QWidget* parent = nullptr);
    QElideLabel(const QString& text, QWidget* parent = nullptr);
    QElideLabel(const QString& text, const QString& objectName, QWidget* parent = nullptr);
    QElideLabel(const QString& text, const QString& objectName, const QString& tooltip, QWidget* parent = nullptr);
    ~QElideLabel() override;

    // The full text; the label paints it elided.
    void setText(const QString& text);

    bool getElideMode() const { return m_textElision; }
    void setElideMode(bool elide);
    ElideMode getTextElideMode() const { return m_textElideMode; }
    void setTextElideMode(ElideMode mode);
    bool replaceAmpersand() const { return m_replaceAmpersand; }
    void setReplaceAmpersand(bool replace);

    const QString& getTooltip() const { return m_tooltip; }
    void setTooltip(const QString& tooltip);

    int getSizePolicyHorizontalStretch() const;
    void setSizePolicyHorizontalStretch(int stretch);

    bool useAutoTooltip() const { return m_useAutoTooltip; }
    void setUseAutoTooltip(bool use);
    // Whether the last paint had to shorten the text.
    bool isTextElided() const { return m_textElided; }

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    virtual void updateTooltip(QString& autoTooltip);
    void setIsTextElided(bool elided);

private:
    Qt::TextElideMode textElideModeAsQt() const;

    QString m_tooltip;
    bool m_replaceAmpersand = false;
    bool m_textElision = true;
    ElideMode m_textElideMode = ElideRight;
    bool m_textElided = false;
    bool m_useAutoTooltip = true;
    // The tooltip this label last set by itself.
    QString m_autoTooltip;
};

} // namespace qt
} // namespace uiplatform
} // namespace kvon
