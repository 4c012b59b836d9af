/*
 * Builds a title and a spin box in one grid row and forwards value, range, step and texts to the
 * box. Commits travel from the box's editingFinished through valueCommitted, while focus changes
 * travel through the box's own focusChanged signal to a property on the title. The box holds the
 * number; only the prefix and suffix are also kept here. Derived classes supply the box type, the
 * number type and the default object name.
 */
#pragma once

// The titled row that the integer and decimal labelled spin boxes share: a
// title ("m_Title") beside a spin box ("m_Value"), the prefix and suffix
// texts, and "inputFocus" on the title while the number has focus.

#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QAbstractSpinBox>
#include <QGridLayout>
#include <QString>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <signals.h>

#include <string>

namespace kvon::uiplatform::qt {

// Box has to be default-constructible, derive from QAbstractSpinBox and offer focusChanged,
// editable() and the value, range, step, prefix and suffix calls used below. There is no Q_OBJECT
// because Qt's moc does not support class templates.
template <typename Box, typename T>
class LabeledSpinBoxQWidgetBase : public QWidget {
public:
    explicit LabeledSpinBoxQWidgetBase(const char* defaultObjectName)
    {
        // Comes first because it creates m_value and m_title, which the connections use.
        setupUi(defaultObjectName);
        // Qt raises editingFinished on Return or when the box loses focus, so valueCommitted does
        // not fire for each typed digit, nor for setValue() by itself.
        QObject::connect(m_value, &QAbstractSpinBox::editingFinished, this,
                         [this] { valueCommitted.emit(true, m_value->value()); });
        // The box's signals end with it, and it is a child of this row.
        m_value->focusChanged.connect([this](bool focused) {
            m_title->setProperty("inputFocus", focused);
            // Qt does not re-evaluate property selectors when a property changes; setting the
            // style again makes the sheet apply to the new value.
            m_title->setStyle(m_title->style());
        });
    }
    ~LabeledSpinBoxQWidgetBase() override
    {
        // Qt clears the focus while this row is half destroyed, and the box
        // then finishes editing: it must not call back into the row.
        QObject::disconnect(m_value, nullptr, this, nullptr);
        // focusChanged is not a Qt signal, so the QObject::disconnect above does not reach it.
        m_value->focusChanged.disconnect_all(false);
        valueCommitted.disconnect_all(false);
    }

    void setTitle(const std::string& text) { m_title->setText(QString::fromStdString(text)); }
    std::string getTitle() const { return m_title->text().toStdString(); }
    void setValue(T value) { m_value->setValue(value); }
    T getValue() const { return m_value->value(); }
    void setMinimum(T value) { m_value->setMinimum(value); }
    T getMinimum() const { return m_value->minimum(); }
    void setMaximum(T value) { m_value->setMaximum(value); }
    T getMaximum() const { return m_value->maximum(); }
    void setSingleStep(T value) { m_value->setSingleStep(value); }
    T getSingleStep() const { return m_value->singleStep(); }
    // The stored text starts empty, so a first call with an empty prefix returns without touching
    // the box.
    void setPrefix(const std::string& text)
    {
        if (text == m_prefix)
            return;
        m_prefix = text;
        m_value->setPrefix(QString::fromStdString(text));
    }
    void setSuffix(const std::string& text)
    {
        if (text == m_suffix)
            return;
        m_suffix = text;
        m_value->setSuffix(QString::fromStdString(text));
    }
    const std::string& getPrefix() const { return m_prefix; }
    const std::string& getSuffix() const { return m_suffix; }
    // Asks the box, whereas enabled() asks the whole row; the two can differ.
    bool editable() const { return m_value->editable(); }
    bool enabled() const { return isEnabled(); }

    QElideLabel* titleLabel() const { return m_title; }
    Box* spinBox() const { return m_value; }

    signals::signal<void(T)> valueCommitted;

protected:
    QElideLabel* m_title = nullptr;
    Box* m_value = nullptr;

private:
    void setupUi(const char* defaultObjectName)
    {
        if (objectName().isEmpty())
            setObjectName(QString::fromLatin1(defaultObjectName));
        resize(400, 80);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        auto* verticalLayout = new QVBoxLayout(this);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        auto* grid = new QGridLayout();
        grid->setObjectName(QStringLiteral("m_TopGridLayout"));
        grid->setSpacing(0);
        m_title = new QElideLabel(this);
        m_title->setObjectName(QStringLiteral("m_Title"));
        QSizePolicy titlePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        titlePolicy.setHorizontalStretch(1);
        m_title->setSizePolicy(titlePolicy);
        // Title and box have equal stretch, but the title keeps at least 150 pixels: in a row 240
        // wide an even half would be only 120.
        m_title->setMinimumWidth(150);
        grid->addWidget(m_title, 0, 0);
        // Built without arguments and given its parent afterwards, so Box needs no constructor
        // that takes one; from then on the row owns it.
        m_value = new Box();
        m_value->setParent(this);
        m_value->setObjectName(QStringLiteral("m_Value"));
        QSizePolicy valuePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        valuePolicy.setHorizontalStretch(1);
        m_value->setSizePolicy(valuePolicy);
        m_value->setFocusPolicy(Qt::StrongFocus);
        m_value->setFrame(false);
        m_value->setReadOnly(false);
        grid->addWidget(m_value, 0, 1);
        verticalLayout->addLayout(grid);
    }

    std::string m_prefix;
    std::string m_suffix;
};

} // namespace kvon::uiplatform::qt
