#pragma once

// How a 3-D model file is loaded. The loader options live in the style body
// as an object; this layer has no model loader that acts on them, so it keeps
// the object as given and writes it back unchanged.

#include <Oriv_Json/Dom.h>

namespace kvon {

struct ModelLoadFlags {
    Dom options = Dom::Object();

    // Takes an object; any other value leaves the options. Always true.
    bool from(const Dom& body)
    {
        if (body.isObject())
            options = body;
        return true;
    }
    void to(Dom& body) const { body = options; }

    friend bool operator==(const ModelLoadFlags& a, const ModelLoadFlags& b) { return a.options == b.options; }
    friend bool operator!=(const ModelLoadFlags& a, const ModelLoadFlags& b) { return !(a == b); }
};

} // namespace kvon
