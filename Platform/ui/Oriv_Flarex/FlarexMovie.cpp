/*
 * Gives a Qt widget the call interface of a movie. Calls from the application look up a function
 * by name in a table, which the constructor starts with the display scale; commands go the other
 * way through FlarexContext. While a command runs, the movie that raised it can be asked for
 * through commandSource.
 */
#include "FlarexMovie.h"

#include "FlarexContext.h"

#include <QPointer>

#include <utility>

namespace kvon {

FlarexMovie::FlarexMovie(const std::string& name, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
{
    setObjectName(QString::fromStdString(name));
    addFunction("SetDisplayScale", [this](const Dom& arguments, Dom*) {
        const Dom& value = arguments.isArray() && arguments.size() > 0 ? arguments[0] : arguments;
        // The range test below is written as a negation so that NaN, which fails every comparison,
        // is refused too.
        const double scale = value.asDouble(0.0);
        // A scale from outside: keep it within what a screen can mean.
        if (!value.isNumber() || !(scale >= 0.25 && scale <= 8.0) || scale == m_displayScale)
            return;
        m_displayScale = scale;
        displayScaleChanged(scale);
    });
}

FlarexMovie::~FlarexMovie() = default;

bool FlarexMovie::hasFunction(const std::string& function) const
{
    return m_functions.count(function) != 0;
}

bool FlarexMovie::callFunction(const std::string& function, const Dom& arguments, Dom* result)
{
    const auto found = m_functions.find(function);
    if (found == m_functions.end())
        return false;
    // A copy: the function may replace itself.
    const Function call = found->second;
    call(arguments, result);
    return true;
}

namespace {

// A guarded pointer, so a movie destroyed during its own command reads as null.
QPointer<FlarexMovie>& flarexMovieCommandSource()
{
    static QPointer<FlarexMovie> source;
    return source;
}

} // namespace

bool FlarexMovie::raiseCommand(const char* name, const Dom& arguments)
{
    // A handler may raise a command of another movie: the outer one comes back after.
    const QPointer<FlarexMovie> outer = flarexMovieCommandSource();
    flarexMovieCommandSource() = this;
    const bool taken = FlarexContext::ExecuteCommand(name, arguments);
    // If A's handler makes B raise a command, the source goes A, B, A and then null. No member is
    // used after ExecuteCommand, since the handler may destroy this movie.
    flarexMovieCommandSource() = outer;
    return taken;
}

FlarexMovie* FlarexMovie::commandSource()
{
    return flarexMovieCommandSource().data();
}

void FlarexMovie::syncUI() {}

QRect FlarexMovie::placement(const QSize&) const
{
    return QRect(QPoint(0, 0), sizeHint());
}

void FlarexMovie::addFunction(const std::string& name, Function function)
{
    // A name added again replaces the earlier function, including the one the constructor
    // registers.
    m_functions[name] = std::move(function);
}

void FlarexMovie::displayScaleChanged(double) {}

} // namespace kvon
