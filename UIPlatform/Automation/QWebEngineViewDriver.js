// Walks the page for the automation layer; the results go back only through
// window.jsBridge. Needs jQuery as $ (the page's own).
function isVisible(node) {
    if (!node.is(":visible"))
        return false;
    var o = node.offset();
    if (o.left > window.innerWidth || o.left + node.outerWidth() < 0)
        return false;
    if (o.top > window.innerHeight || o.top + node.outerHeight() < 0)
        return false;
    return true;
}

function addChildElements(element, index) {
    var node = $(element);
    var visible = isVisible(node);
    if (window.ignoreInvisible && !visible)
        return;
    var bridge = window.jsBridge;
    bridge.beginElement(element.tagName, index);
    bridge.addProperty("visible", visible);
    var o = node.offset();
    bridge.setGeometry(Math.trunc(o.left), Math.trunc(o.top), Math.trunc(node.outerWidth()), Math.trunc(node.outerHeight()));
    bridge.addProperty("text", element.textContent);
    for (var i = 0; i < element.attributes.length; ++i) {
        var a = element.attributes[i];
        if (a.specified)
            bridge.addProperty(a.name, a.value);
    }
    for (var c = 0; c < element.children.length; ++c)
        addChildElements(element.children[c], c);
    bridge.endElement();
}

function createDom(ignoreVisible) {
    window.ignoreInvisible = ignoreVisible;
    addChildElements(document.body, -1);
}
