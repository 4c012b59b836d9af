/* A tiny shared library with a call that nothing defines: loadable only when
   its calls are bound on first call, which this one never makes. */

extern int oriv_test_nowhere_defined(int value);

__attribute__((visibility("default"))) int oriv_test_add_two(int value)
{
    return value + 2;
}

__attribute__((visibility("default"))) int oriv_test_call_nowhere(int value)
{
    return oriv_test_nowhere_defined(value);
}
