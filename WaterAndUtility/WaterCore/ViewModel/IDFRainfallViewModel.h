#pragma once

// The editing model behind a rainfall editor: one IDF rainfall (an equation
// with parameters per return period, or a table of intensities per return
// period and duration), its name, description, equation and values, and
// whether it is the model's default. Edits of equation, values and
// description change the shared rainfall at once; name, catalogue and the
// default flag act on save, through the rainfall manager. What the rainfall
// reader would refuse is never saved: a table's negative entry is refused
// as it is typed; an equation or parameter value that gives a negative
// intensity is taken (it may be a step on the way) and refused at save.
// Texts are UTF-8.

#include <Oriv_StormSeries/Rainfall.h>

#include <signals.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {
namespace api {
class CoreModel;
}

class IDFRainfallViewModel {
public:
    enum ErrorCode { Valid = 0, Empty = 1, Exists = 2, TooLong = 3, InvalidChars = 4 };

    // Row label, then (column label, value) per column.
    using Row = std::pair<std::string, std::vector<std::pair<std::string, double>>>;

    IDFRainfallViewModel(api::CoreModel* model, std::shared_ptr<solvane::Rainfall> rainfall);
    virtual ~IDFRainfallViewModel();

    const std::shared_ptr<solvane::Rainfall>& rainfall() const { return m_rainfall; }
    std::string id() const;
    std::string name() const;
    std::string description() const;
    void setDescription(const std::string& text);
    std::string intensityUnit() const;
    bool hasEquation() const;
    std::string equation() const;

    bool isSetAsDefaultRainfall() const { return m_setAsDefault; }
    void setAsDefaultRainfall(bool on) { m_setAsDefault = on; }
    void setParentCatalog(const std::string& catalog) { m_parentCatalog = catalog; }

    static std::string nameValidator();
    static std::string equationValidator();

    ErrorCode validateName(const std::string& name) const;
    ErrorCode setName(const std::string& name);
    bool validateEquation(const std::string& text) const;
    bool setEquation(const std::string& text);

    std::vector<std::string> parameterList() const;
    std::vector<Row> parameterTable() const;
    bool setParameterValue(int row, int column, double value);

    // Why the rainfall reader would refuse the rainfall as edited, in its
    // words and saying where; empty when it would read it back.
    std::string refusal() const;
    // Why the last setParameterValue or save was refused, in the reader's
    // words where it has them; empty when it was not refused or had no reason to give.
    const std::string& lastRefusal() const { return m_lastRefusal; }

    bool save();

    static std::string GetFormattedAEP(double returnPeriodYears);
    // The parameter names of an equation text in their order of first
    // appearance, without the duration "TOC" and numbers.
    static std::vector<std::string> EquationParameters(const std::string& text);

    signals::signal<void()> parametersChanged;
    signals::signal<void(const std::vector<std::string>&)> valuesChanged;

private:
    void fixupParamValueTable();
    // The item save() would write reads back as a rainfall.
    bool readsBack() const;
    // The catalogue a name is checked and saved in.
    std::wstring catalog() const;

    api::CoreModel* m_model;
    std::shared_ptr<solvane::Rainfall> m_rainfall;
    std::string m_newName;
    std::string m_parentCatalog;
    bool m_setAsDefault = false;
    std::string m_lastRefusal;
};

} // namespace kvon
