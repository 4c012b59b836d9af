// The studio's resource set (Studio.qrc, compiled by the build) must be
// registered before any other static object of the library is made, so that
// an icon made while the library loads finds its file. The compiled set also
// registers itself, from an ordinary static object whose order among the
// others is the link order; that second registration finds the set already
// there and changes nothing, and the first of the two clean-ups at unload
// takes the set away.

int qInitResources_Studio();
int qCleanupResources_Studio();

namespace {

struct StudioResourceSetRegistration {
    StudioResourceSetRegistration() { qInitResources_Studio(); }
    ~StudioResourceSetRegistration() { qCleanupResources_Studio(); }
};

// 101 is the earliest priority open to programs; objects without one come
// after every object with one.
StudioResourceSetRegistration studioResourceSetRegistration __attribute__((init_priority(101)));

} // namespace
