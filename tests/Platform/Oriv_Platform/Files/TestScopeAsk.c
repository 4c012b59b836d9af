/* A module whose own dependency defines oriv_test_scope_which, as a library
   that the program has loaded for all does too. */

int oriv_test_scope_which(void);

__attribute__((visibility("default"))) int oriv_test_scope_ask(void)
{
    return oriv_test_scope_which();
}
