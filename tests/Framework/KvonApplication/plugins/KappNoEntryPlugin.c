/* A library in the plug-in folder without the plug-in entry point. */

__attribute__((visibility("default"))) int KappNoEntryPlugin_Answer(void)
{
    return 42;
}
