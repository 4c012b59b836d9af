/*
 * Passes each formula's calls on to a function table that is loaded once and shared by all
 * formulas, while each formula creates and destroys a parser of its own. The parser pointer
 * doubles as the availability flag: when it is set, the table is set too.
 */
#include "Formula.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace kvon {

namespace {

const FormulaOperations* formulaOperationsTable()
{
    // Loaded once; a library that cannot be loaded is not tried again.
    static const FormulaOperations* const table =
        DynamicLib::LoadTableBeside<FormulaOperations>(
            reinterpret_cast<const void*>(&formulaOperationsTable), L"libOriv_FormulaParser.so",
            "oriv_formula_operations", L"Formulas (muparser)");
    return table;
}

} // namespace

Formula::Formula() : m_operations(formulaOperationsTable())
{
    if (m_operations)
        m_parser = m_operations->create();
}

Formula::~Formula()
{
    if (m_parser)
        m_operations->destroy(m_parser);
}

bool Formula::Available()
{
    return formulaOperationsTable() != nullptr;
}

bool Formula::ready(std::string& error) const
{
    if (m_parser)
        return true;
    error = "the formula parser (muparser) is not available";
    return false;
}

bool Formula::defineVariable(const std::string& name, double* value, std::string& error)
{
    // ready() must come first: the && stops before the table is used when there is no parser.
    return ready(error) && m_operations->defineVariable(m_parser, name, value, &error);
}

bool Formula::defineConstant(const std::string& name, double value, std::string& error)
{
    return ready(error) && m_operations->defineConstant(m_parser, name, value, &error);
}

void Formula::setLookup(Lookup lookup)
{
    // The parser gets the address of the member, so the function is stored before it is
    // registered. The destructor's body destroys the parser while m_lookup still exists. An empty
    // function is passed as null.
    m_lookup = std::move(lookup);
    if (m_parser)
        m_operations->setLookup(m_parser, m_lookup ? &m_lookup : nullptr);
}

bool Formula::setExpression(const std::string& text, std::string& error)
{
    return ready(error) && m_operations->setExpression(m_parser, text, &error);
}

bool Formula::evaluate(double& value, std::string& error)
{
    return ready(error) && m_operations->evaluate(m_parser, &value, &error);
}

} // namespace kvon
