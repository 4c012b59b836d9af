/*
 * Replaces a bound value on its way to a control. The constructors wrap fixed values in functions,
 * so changing treats fixed and computed substitutes alike.
 */
#include "VariousValuesHandler.h"

#include <QCoreApplication>

namespace kvon {

VariousValuesHandler::VariousValuesHandler(Dom various)
    : m_various([various]() { return various; })
{
}

VariousValuesHandler::VariousValuesHandler(Dom various, Dom single)
    : m_various([various]() { return various; })
    , m_single([single]() { return single; })
{
}

VariousValuesHandler::VariousValuesHandler(std::function<Dom()> various)
    : m_various(std::move(various))
{
}

VariousValuesHandler::~VariousValuesHandler() = default;

const std::string& VariousValuesHandler::VariousValues()
{
    // The text is fixed at the first call, so a translator installed later has no effect on it.
    static const std::string text =
        QCoreApplication::translate("kvon::VariousValuesHandler", "Various values").toUtf8().toStdString();
    return text;
}

const std::shared_ptr<VariousValuesHandler>& VariousValuesHandler::Default()
{
    static const std::shared_ptr<VariousValuesHandler> handler =
        std::make_shared<VariousValuesHandler>(Dom(VariousValues()));
    return handler;
}

void VariousValuesHandler::changing(const Platform::Properties::Property&, const Platform::Properties::Property&,
                                    const Dom& value, bool*, const Dom*& newValue,
                                    std::unique_ptr<IContext>& context)
{
    const std::function<Dom()>* replacement = nullptr;
    // With the default handler [3, 5] becomes the text and 7 passes unchanged; with a single value
    // set, 7 becomes that value.
    if (value.isArray())
        replacement = &m_various;
    else if (m_single)
        replacement = &m_single;
    if (!replacement || !*replacement)
        return;
    // newValue points into this heap object. Moving the unique_ptr does not move the object, so
    // the pointer holds for as long as the context lives.
    auto held = std::make_unique<DomContext>((*replacement)());
    newValue = &held->value;
    context = std::move(held);
}

} // namespace kvon
