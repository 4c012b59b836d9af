#pragma once

// Base of every automation driver: turns one kind of live UI into elements
// and acts on the elements it produced.

#include <UIPlatform/Automation/UIElement.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon::ui {

class Driver {
public:
    using ElementPtr = std::shared_ptr<const UIElement>;

    Driver();
    // A copy is not entered in the list of drivers.
    Driver(const Driver& other);
    Driver& operator=(const Driver&) = default;
    virtual ~Driver();

    virtual Dom getUIElements(bool visibleOnly) const = 0;
    virtual bool clickElement(ElementPtr element, bool left, const char* position) const = 0;
    virtual bool doubleClickElement(ElementPtr element, const char* position) const = 0;
    virtual bool mouseOverElement(ElementPtr element, const char* position) const = 0;
    virtual bool dragStartElement(ElementPtr element, const char* position) const;
    virtual bool dragMoveElement(ElementPtr element, const Vec<2, double>& delta) const;
    virtual bool dragEndElement(ElementPtr element) const;
    virtual bool resizeElement(ElementPtr element, int width, int height) const;
    virtual bool moveElement(ElementPtr element, int x, int y) const;
    virtual bool inputText(ElementPtr element, const std::string& text) const = 0;
    virtual bool callFunction(ElementPtr element, const std::string& name, Dom& result) const;
    virtual bool setProperty(ElementPtr element, const std::string& name, const Dom& value) const = 0;
    virtual std::string getID() const = 0;
    // The screen area a screenshot of an action on the element covers.
    virtual void screenshotBBox(ElementPtr element, BBox<2, int>& box) const;

    // The centre of the tile of `bounds` that `position` picks ("|N" parts,
    // "xI" column, "yJ" row); the whole bounds without a position.
    static Vec<2, double> GetTileCenter(const UIElement::Bounds& bounds, const char* position);
    // Every driver in existence, in construction order.
    static std::vector<Driver*> getInstantiatedDrivers();

protected:
    // Waits the given wall-clock time while processing events.
    static void Sleep(unsigned long milliseconds);
};

} // namespace kvon::ui
