/* A tiny shared library that the DynamicLib tests load at run time. */

__attribute__((visibility("default"))) int oriv_test_add_one(int value)
{
    return value + 1;
}
