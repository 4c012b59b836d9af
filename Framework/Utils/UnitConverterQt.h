#pragma once

// Qt item-model items that hold a length or an angle: shown with the unit's
// suffix, edited as a number with or without it.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <QStandardItem>
#include <QString>
#include <QVariant>

namespace kvon {

class UnitConverterQt {
public:
    // " m": the translated abbreviation with a space before it; empty when
    // the unit has none.
    static QString Suffix(Unit unit);
    // The number of an edited value; text is cut before the first (case-
    // sensitive) occurrence of the suffix. 0 for what is no number.
    static double ToDouble(const QVariant& value, const QString& suffix);

    // A length in a display unit.
    class UnitItem : public QStandardItem {
    public:
        UnitItem(Unit unit, double meters);
        UnitItem(const UnitItem& other);
        UnitItem(UnitItem&& other);
        UnitItem& operator=(const UnitItem& other);
        UnitItem& operator=(UnitItem&& other);
        ~UnitItem() override;

        // Display: the value with 8 decimals and the suffix; edit: the value.
        QVariant data(int role) const override;
        // Display and edit: a double is taken as it is, a text through
        // ToDouble; other values leave the current value.
        void setData(const QVariant& value, int role) override;

        double currValueInDisplayUnits() const { return m_value; }
        double currValueInMeters() const;

    private:
        Unit m_unit;
        double m_value;
        QString m_suffix;
    };

    // An angle in degrees.
    class AngleItem : public QStandardItem {
    public:
        AngleItem(const QString& suffix, double degrees);
        AngleItem(const AngleItem& other);
        AngleItem(AngleItem&& other);
        AngleItem& operator=(const AngleItem& other);
        AngleItem& operator=(AngleItem&& other);
        ~AngleItem() override;

        // Display: the value with 3 decimals and the suffix; edit: the value.
        QVariant data(int role) const override;
        void setData(const QVariant& value, int role) override;

        double currValueInDegrees() const { return m_value; }

    private:
        double m_value;
        QString m_suffix;
    };

    UnitConverterQt() = delete;
};

} // namespace kvon
