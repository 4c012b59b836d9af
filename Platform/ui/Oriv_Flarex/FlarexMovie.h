#pragma once

// A movie of the canvas written in Qt: a widget that a movie gizmo places
// over a view as a child of the view widget (no window of its own). It
// answers calls by function name with one Dom argument, as a Flash movie
// would, and raises the application's commands by name. Each movie registers
// the functions it offers; "SetDisplayScale" is every movie's.
//
// Main thread only.

#include <Oriv_Json/Dom.h>

#include <QWidget>

#include <functional>
#include <map>
#include <string>

namespace kvon {

class FlarexMovie : public QWidget {
    Q_OBJECT

public:
    // `result` is null when the caller wants no answer.
    using Function = std::function<void(const Dom& arguments, Dom* result)>;

    explicit FlarexMovie(const std::string& name, QWidget* parent = nullptr);
    ~FlarexMovie() override;

    // The name it is registered by ("HUD.swf").
    const std::string& movieName() const { return m_name; }

    bool hasFunction(const std::string& function) const;
    // False, with nothing called, when the movie has no such function.
    bool callFunction(const std::string& function, const Dom& arguments, Dom* result = nullptr);

    // Sends a command to the application's dispatcher through the movie
    // layer's context; false when there is no one to take it.
    bool raiseCommand(const char* name, const Dom& arguments);
    // The movie whose raiseCommand is running (the innermost one), so that a
    // handler that many movies share answers the one that asked; null
    // outside a raised command and once that movie is gone.
    static FlarexMovie* commandSource();

    // Called when the application refreshes its actions; the base does nothing.
    virtual void syncUI();
    // Where the movie stands over a canvas of that size. The base: its size
    // hint in the top-left corner.
    virtual QRect placement(const QSize& canvas) const;

    double displayScale() const { return m_displayScale; }

Q_SIGNALS:
    // The mouse cursor the movie asks for (0 arrow, 1 pointing hand, 2 I-beam).
    void cursorRequested(int shape);

protected:
    // Registers or replaces a function.
    void addFunction(const std::string& name, Function function);
    // After "SetDisplayScale" changed the scale.
    virtual void displayScaleChanged(double scale);

private:
    std::string m_name;
    std::map<std::string, Function> m_functions;
    double m_displayScale = 1.0;
};

} // namespace kvon
