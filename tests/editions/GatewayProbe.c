/* Loads the gateway library the way the editions do: by its bare name, through
 * the run path this executable carries ($ORIGIN/../lib/lumora). Prints the file
 * the loader chose and checks the entry. Exit 0 when both are found. */
#define _GNU_SOURCE
#include "sendual.h"

#include <dlfcn.h>
#include <stdio.h>

int main(void)
{
    void* handle = dlopen("libsendual.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        fprintf(stderr, "not loaded: %s\n", dlerror());
        return 1;
    }
    void* entry = dlsym(handle, SENDUAL_ENTRY_NAME);
    if (!entry) {
        fprintf(stderr, "no entry %s: %s\n", SENDUAL_ENTRY_NAME, dlerror());
        return 2;
    }
    Dl_info info;
    if (!dladdr(entry, &info) || !info.dli_fname) {
        fprintf(stderr, "cannot tell where the entry lives\n");
        return 3;
    }
    /* With no server the entry reports bad input (1) without touching the network. */
    sendual_entry_fn call = (sendual_entry_fn)entry;
    const int rc = call(NULL, NULL, NULL, NULL, NULL, NULL, 0, 0);
    printf("%s\n%d\n", info.dli_fname, rc);
    return 0;
}
