/* A library that loads but lacks the gateway entry. */
__attribute__((visibility("default"))) int sendual_other(void) { return 1; }
