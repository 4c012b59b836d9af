#pragma once

// One input widget standing for one property of several records: an editor
// shows the common value, "<Multiple Values>" when the records differ and
// "<Empty>" when it holds none, and writes what the user types into every
// record. Editors keep raw pointers into the caller's records, valid until
// the next reset().

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QLocale;

namespace kvon {

struct Color;

class MultiValueBase : public QObject {
    Q_OBJECT

public:
    explicit MultiValueBase(QObject* parent);
    ~MultiValueBase() override;

    static const QString& EmptyValueString();
    static const QString& MultipleValuesString();

    // Each leaves the widget's signal blocking as it found it; with block
    // true the widget emits nothing while it changes.
    static void SetEmpty(QLineEdit* edit, bool block = true);
    static void SetMultiValue(QLineEdit* edit, bool block = true);
    static void SetValue(QLineEdit* edit, const QString& value, bool block = true);
    static void SetValue(QLineEdit* edit, int value, bool block = true);
    static void SetValue(QLineEdit* edit, float value, bool block = true);
    static void SetValue(QLineEdit* edit, double value, bool block = true);
    static void SetValue(QLineEdit* edit, const Color& value, bool block = true);
    static void SetValue(QComboBox* box, const QString& value, bool block = true);

    // The number text the editors show: up to 15 significant digits, the
    // shorter of fixed and exponential notation, '.' as the separator.
    static QString NumberText(double value);
    // The one locale in which the numeric editors validate and convert, so
    // a text the validator takes is never read as something else.
    static QLocale NumberLocale();
    // The empty text is no value (NaN); false for a text that is no number.
    static bool ReadNumberOrEmpty(const QString& text, double& value);

    QAction* missingFieldAction() const { return m_missingField; }

public Q_SLOTS:
    virtual void reset() = 0;

Q_SIGNALS:
    void modified();

protected:
    // Writes `text` into every target unless it equals `lastText` (an
    // untouched field writes nothing); true when written.
    static bool WriteChangedText(const QString& text, QString& lastText, const std::vector<std::wstring*>& targets);

    QAction* m_missingField = nullptr;
};

} // namespace kvon
