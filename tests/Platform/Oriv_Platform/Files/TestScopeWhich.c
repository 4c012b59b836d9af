/* Says which library the DynamicLib tests' symbol lookups found. The same
   source builds the program-wide library (1) and the modules' own (2). */

__attribute__((visibility("default"))) int oriv_test_scope_which(void)
{
    return ORIV_TEST_SCOPE_WHICH;
}
