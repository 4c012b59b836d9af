#pragma once

// Rainfall intensity-duration-frequency curves: an equation with parameters
// per return period (for example the IDF form i = B / (D + t)^E, t in
// minutes; FHWA HEC-22, 3rd ed., section 2.1.2, eq. 2-2) or a table of
// intensities per return period and duration, interpolated log-log
// (HEC-22 section 2.1.2: IDF curves plot straight on log-log paper).
//
// Units at the boundaries: return periods in years, durations in seconds
// (minutes where the name says so), intensities in the rainfall's unit
// unless a unit is asked for.

#include <Oriv_StormSeries/EquationParser.h>
#include <Oriv_StormSeries/RainfallTypes.h>

#include <Oriv_Json/Dom.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace solvane {

class Rainfall {
public:
    // Return period (years) -> duration (seconds) -> intensity.
    using IntensityTable = std::map<double, std::map<double, double>>;

    Rainfall(RainfallType type, RainfallUnit unit);
    virtual ~Rainfall();

    virtual std::wstring subTypeName() const = 0;
    virtual std::vector<double> durations() const = 0;     // seconds, ascending
    virtual std::vector<double> returnPeriods() const = 0; // years, ascending
    virtual RainfallSubType subType() const = 0;
    // Writes the sub-type's own members into the rainfall's "Data" object.
    virtual void writeData(kvon::Dom& data) const = 0;
    // In the rainfall's unit; 0 where the curve gives no value.
    virtual double intensityAt(double returnPeriodYears, double durationSec) const = 0;

    const std::wstring& id() const { return m_id; }
    void setId(const std::wstring& id) { m_id = id; }
    const std::wstring& description() const { return m_description; }
    void setDescription(const std::wstring& text) { m_description = text; }
    RainfallType type() const { return m_type; }
    RainfallUnit unit() const { return m_unit; }
    void setUnit(RainfallUnit unit) { m_unit = unit; }
    static std::string GetUnitString(RainfallUnit unit);

    // Every return period at every duration of `durations`.
    virtual IntensityTable getIntensityTable() const;
    // The intensity converted to `unit`.
    double calculate(double returnPeriodYears, double durationSec, RainfallUnit unit) const;

    // The rainfall alone (what the "EmbeddedData" of its item holds).
    std::string toJson() const;
    // The whole content item, written with tabs and CR LF; members of the
    // item it was read from that the engine does not know are kept.
    std::string toPraxItem() const;
    // The item the rainfall was read from (null for a new rainfall).
    void setSourceItem(const kvon::Dom& item) { m_sourceItem = item; }

protected:
    kvon::Dom embeddedData() const;

private:
    std::wstring m_id;
    std::wstring m_description;
    RainfallType m_type;
    RainfallUnit m_unit;
    kvon::Dom m_sourceItem;
};

// An equation over "TOC" (the duration in minutes) and named parameters
// whose values are given per return period.
class EquationRainfall : public Rainfall {
public:
    // Return period (years) -> parameter name -> value.
    using ParamTable = std::map<double, std::map<std::string, double>>;

    EquationRainfall();

    std::wstring subTypeName() const override;
    std::vector<double> durations() const override;
    std::vector<double> returnPeriods() const override;
    RainfallSubType subType() const override { return RainfallSubType_Equation; }
    void writeData(kvon::Dom& data) const override;
    double intensityAt(double returnPeriodYears, double durationSec) const override;

    const std::string& getExpression() const { return m_expression; }
    // With `forParser` the text is the installed parser's form of the
    // equation and evaluations go through that parser; otherwise it is the
    // engine's own form. False for an empty text.
    bool setExpression(const std::string& expression, bool forParser);
    // Drops the parser's form: evaluations and the item use the own form.
    void clearParserExpression();
    // The parameter names of the table, ascending.
    std::vector<std::string> getParams() const;
    const ParamTable& getParamTable() const { return m_params; }
    // With `checked`, a table whose entries name different parameters or
    // hold a value that is not finite is refused (false).
    bool setParamTable(const ParamTable& table, bool checked);
    // Durations (seconds) the intensity table is tabulated at.
    void setDurations(const std::vector<double>& durationsSec);
    // The equation with the given parameter values and TOC (minutes).
    bool evaluateExpression(const std::string& expression, const std::map<std::string, double>& params,
                            double durationMin, double& value) const;
    // The first return period and duration (seconds), in that order, at
    // which the own form gives a negative intensity; false when it gives none.
    bool findNegativeIntensity(double& returnPeriodYears, double& durationSec, double& intensity) const;
    // Installs a parser for the form given with setExpression(.., true);
    // `useNow` switches evaluations to it at once.
    virtual void setEquationParser(std::shared_ptr<EquationParser> parser, bool useNow);

private:
    std::string m_expression;
    std::string m_parserExpression;
    bool m_useParser = false;
    std::shared_ptr<EquationParser> m_parser;
    ParamTable m_params;
    std::vector<double> m_durationsSec;
};

// Intensities given per return period and duration.
class TabularRainfall : public Rainfall {
public:
    TabularRainfall();

    std::wstring subTypeName() const override;
    std::vector<double> durations() const override;
    std::vector<double> returnPeriods() const override;
    RainfallSubType subType() const override { return RainfallSubType_Tabular; }
    void writeData(kvon::Dom& data) const override;
    // Log-log in duration on each return period's curve, then log-log in
    // return period; 0, logged, outside the table.
    double intensityAt(double returnPeriodYears, double durationSec) const override;

    IntensityTable getIntensityTable() const override { return m_table; }
    void setIntensityTable(const IntensityTable& table) { m_table = table; }

private:
    IntensityTable m_table;
};

// An equation as a log line shows it: quoted, and past 200 characters cut
// there and followed by its length.
std::string equationExcerpt(const std::string& expression);

// Log-log interpolation between (x0, y0) and (x1, y1), all > 0.
double interpolateLogLog(double x, double x0, double y0, double x1, double y1);

} // namespace solvane
