#pragma once

// Shared pieces of the property-model tests: locales that do not depend on
// the machine's installed locales, and a binding handler that records what
// happens to it.

#include <Oriv_Platform/Properties/IPropertyBindingHandler.h>
#include <Oriv_Platform/Properties/Property.h>

#include <functional>
#include <locale>
#include <string>
#include <vector>

namespace oriv::test {

template <typename Char>
class TestNumpunct : public std::numpunct<Char> {
public:
    TestNumpunct(Char point, Char separator) : m_point(point), m_separator(separator) {}

protected:
    Char do_decimal_point() const override { return m_point; }
    Char do_thousands_sep() const override { return m_separator; }
    std::string do_grouping() const override { return "\3"; }

private:
    Char m_point;
    Char m_separator;
};

inline std::locale numberLocale(char point, char separator)
{
    const std::locale narrow(std::locale::classic(), new TestNumpunct<char>(point, separator));
    return std::locale(narrow, new TestNumpunct<wchar_t>(point, separator));
}

inline std::locale germanLocale() { return numberLocale(',', '.'); }
inline std::locale englishLocale() { return numberLocale('.', ','); }

// Appends "<name>.changing", ".vetoed" and ".changed" to a shared log;
// optionally transforms the value and vetoes values a predicate picks.
class RecordingHandler : public kvon::Platform::Properties::IPropertyBindingHandler {
public:
    using Property = kvon::Platform::Properties::Property;

    RecordingHandler(std::string name, std::vector<std::string>& log,
                     std::function<kvon::Dom(const kvon::Dom&)> transform = {},
                     std::function<bool(const kvon::Dom&)> vetoWhen = {})
        : m_name(std::move(name)), m_log(log), m_transform(std::move(transform)), m_vetoWhen(std::move(vetoWhen))
    {
    }

protected:
    void changing(const Property&, const Property&, const kvon::Dom& value, bool* veto,
                  const kvon::Dom*& newValue, std::unique_ptr<IContext>& context) override
    {
        m_log.push_back(m_name + ".changing");
        if (m_vetoWhen && m_vetoWhen(value)) {
            *veto = true;
            return;
        }
        if (m_transform) {
            auto replacement = std::make_unique<DomContext>(m_transform(value));
            newValue = &replacement->value;
            context = std::move(replacement);
        }
    }
    void changeVetoed(const Property&, const Property&, const kvon::Dom&) override
    {
        m_log.push_back(m_name + ".vetoed");
    }
    void changed(const Property&, const Property&, const kvon::Dom&) override { m_log.push_back(m_name + ".changed"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    std::function<kvon::Dom(const kvon::Dom&)> m_transform;
    std::function<bool(const kvon::Dom&)> m_vetoWhen;
};

} // namespace oriv::test
