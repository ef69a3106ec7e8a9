/* A stand-in gateway library for the call-layer tests: it writes the arguments
 * it was given to "<message file>.args", one per line, changes the first three
 * strings in place (never past their NUL) and returns 0 only for user "ok". */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

__attribute__((visibility("default"))) int16_t sendual_ordinal1(char* server, char* user, char* password,
                                                                char* messageFile, char* addressFile, char* clientName,
                                                                int16_t port, int16_t flag)
{
    char path[4096];
    snprintf(path, sizeof path, "%s.args", messageFile);
    FILE* f = fopen(path, "wb");
    if (f) {
        fprintf(f, "%s\n%s\n%s\n%s\n%s\n%s\n%d\n%d\n", server, user, password, messageFile, addressFile, clientName,
                port, flag);
        fclose(f);
    }
    const int16_t result = strcmp(user, "ok") == 0 ? 0 : 7;
    for (char* p = server; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = (char)(*p - 'a' + 'A');
    if (user[0])
        user[1 < strlen(user) ? 1 : 0] = '\0';
    if (password[0])
        password[0] = '*';
    return result;
}
