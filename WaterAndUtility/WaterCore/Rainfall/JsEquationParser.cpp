#include "JsEquationParser.h"

#include <Oriv_Platform/Log.h>

namespace kvon {

JsEquationParser::JsEquationParser()
{
    KVON_LOG(Log::Warning, "Failed to get valid Procedural Rule Session from waterCoreServices...");
}

JsEquationParser::~JsEquationParser() = default;

bool JsEquationParser::evaluate(const std::wstring& expression, double& value)
{
    (void)expression;
    (void)value;
    KVON_LOG(Log::Error, "Invalid expression, please check the equation.");
    return false;
}

} // namespace kvon
