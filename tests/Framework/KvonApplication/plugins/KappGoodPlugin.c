/* A plug-in for the application-object tests: records the phases it is
   called with and answers what the test told it to. */

#define KAPP_EXPORT __attribute__((visibility("default")))

enum { KappMaxCalls = 16 };

static int kappCalls[KappMaxCalls];
static int kappCallCount = 0;
static int kappRegisterResult = 0;
static int kappLoadResult = 0;

KAPP_EXPORT int Oriv_PluginEntryPoint(int phase)
{
    if (kappCallCount < KappMaxCalls)
        kappCalls[kappCallCount++] = phase;
    if (phase == 2)
        return kappRegisterResult;
    if (phase == 0)
        return kappLoadResult;
    return 0;
}

KAPP_EXPORT void KappTestPlugin_SetResults(int registerResult, int loadResult)
{
    kappRegisterResult = registerResult;
    kappLoadResult = loadResult;
}

/* Copies up to `max` recorded phases into `out`; returns how many were recorded. */
KAPP_EXPORT int KappTestPlugin_Calls(int* out, int max)
{
    for (int i = 0; i < kappCallCount && i < max; ++i)
        out[i] = kappCalls[i];
    return kappCallCount;
}
