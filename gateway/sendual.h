/*
 * sendual - the gateway library behind Lumora's TCP/IP send.
 *
 * The library exports one C function. It stands for the gateway entry that the
 * Windows program took by ordinal 1; ELF has no ordinals, so the entry is found
 * by its fixed name instead:
 *
 *   int16_t sendual_ordinal1(char* server, char* userName, char* password,
 *                            char* messageFile, char* addressFile, char* clientName,
 *                            int16_t port, int16_t flag);
 *
 * All six strings are writable, NUL-terminated texts owned by the caller:
 * Windows-1252, except the two paths, which are in the file system's encoding.
 * The library reads them and never writes into them, so a caller may size each
 * buffer exactly to its text and its NUL.
 *
 *   server       "host", "host:port" or "[ipv6]:port"; a port written here
 *                overrides the port argument
 *   userName     SMPP system_id (at most 15 characters)
 *   password     SMPP password (at most 8 characters)
 *   messageFile  path of "viesti.dat": line 1 the message, line 2 the sender
 *   addressFile  path of "$$$.dat": one destination address per line
 *   clientName   sent as the SMPP system_type (cut to 12 characters)
 *   port         TCP port used when the server text has none, read as an
 *                unsigned 16-bit value (so ports above 32767 fit); 0 means the
 *                SMPP default 2775
 *   flag         0 for the default time-outs (10 s to connect, 10 s for every
 *                response); a positive value sets both, in seconds
 *
 * The function binds as an SMPP 3.4 transmitter, sends one submit_sm per address
 * (up to ten unanswered at a time; an answer "throttled" or "queue full" is
 * retried after a second, three times at most), answers the server's
 * enquire_link while it waits, unbinds and returns 0 only when the bind and every
 * submit were answered with status 0. The message goes as GSM 03.38 (data coding
 * 0) or, when it holds a character GSM lacks, as Latin-1 (data coding 3); the
 * sender line is the source address, refused when longer than SMPP's 20
 * characters. It writes no file. Any result other than 0 is a failure:
 *
 * A second entry tells, after a call, what became of each address of that
 * call's address file (one per line, in file order):
 *
 *   int32_t sendual_outcomes(sendual_outcome* outcomes, int32_t capacity);
 *
 * It fills at most `capacity` elements and returns how many addresses the last
 * sendual_ordinal1 call of the calling thread had (0 before the first call, and
 * after a call whose address file could not be read). `outcomes` may be null
 * when `capacity` is 0, to learn the count. Each element says:
 *
 *   state          SENDUAL_ACCEPTED      the server accepted the submit_sm
 *                  SENDUAL_REFUSED       the server answered with an error (or
 *                                        the address cannot be carried by SMPP)
 *                  SENDUAL_NOT_ATTEMPTED never submitted (no connection, bind
 *                                        refused, lost before its turn)
 *                  SENDUAL_NO_ANSWER     submitted, no answer before the call ended
 *   commandStatus  the SMPP command_status of the refusing answer, else 0
 *   messageId      the server's message_id of an accepted submit (at most 64
 *                  octets), NUL-terminated; empty otherwise
 *
 * A third entry tests a connection without sending anything:
 *
 *   int16_t sendual_probe(const char* server, const char* userName,
 *                         const char* password, const char* clientName,
 *                         int16_t port, int16_t seconds, const int32_t* cancel,
 *                         sendual_probe_step* steps);
 *
 * It connects, binds as a transmitter (as the first entry does) with the user
 * name and password, and unbinds, filling steps[SENDUAL_PROBE_CONNECT],
 * steps[SENDUAL_PROBE_BIND] and steps[SENDUAL_PROBE_UNBIND]: each step's result
 * (a SENDUAL_ code, or SENDUAL_PROBE_NOT_REACHED), the command_status of the
 * server's answer (bind, unbind) and the milliseconds it took. The server,
 * port and client name mean what they mean for the first entry; `seconds` sets
 * the connect and the response time-outs (0 or less: 10 s). While `cancel` is
 * not null the function reads *cancel (atomically) at least every 100 ms while
 * it waits for an answer and, once it is non-zero, ends with SENDUAL_CANCELLED
 * for the step under way, so another thread can stop it. It returns the first
 * failing step's result, or 0 when all three went well. It writes no file and
 * does not touch what sendual_outcomes reports.
 *
 * Callers that know only the first entry keep working: it and its result are
 * unchanged. Look the later ones up by name (SENDUAL_OUTCOMES_NAME,
 * SENDUAL_PROBE_NAME) and fall back when one is missing (an older library).
 */
#ifndef SENDUAL_H
#define SENDUAL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SENDUAL_OK = 0,
    SENDUAL_BAD_INPUT = 1,       /* unreadable file, field too long, bad server text */
    SENDUAL_NO_CONNECTION = 2,   /* host not found, connection refused or timed out */
    SENDUAL_BIND_REFUSED = 3,    /* bind_transmitter answered with a non-zero status */
    SENDUAL_SUBMIT_REFUSED = 4,  /* at least one submit_sm refused; the rest were sent */
    SENDUAL_CONNECTION_LOST = 5, /* closed by the server, a response time-out or a broken stream */
    SENDUAL_CANCELLED = 6,       /* sendual_probe only: stopped through its cancel flag */
};

#define SENDUAL_ENTRY_NAME "sendual_ordinal1"
#define SENDUAL_OUTCOMES_NAME "sendual_outcomes"
#define SENDUAL_PROBE_NAME "sendual_probe"

enum {
    SENDUAL_ACCEPTED = 0,
    SENDUAL_REFUSED = 1,
    SENDUAL_NOT_ATTEMPTED = 2,
    SENDUAL_NO_ANSWER = 3,
};

typedef struct sendual_outcome {
    int32_t state;
    uint32_t commandStatus;
    char messageId[65];
} sendual_outcome;

typedef int16_t (*sendual_entry_fn)(char* server, char* userName, char* password, char* messageFile, char* addressFile,
                                    char* clientName, int16_t port, int16_t flag);

__attribute__((visibility("default"))) int16_t sendual_ordinal1(char* server, char* userName, char* password,
                                                                char* messageFile, char* addressFile, char* clientName,
                                                                int16_t port, int16_t flag);

typedef int32_t (*sendual_outcomes_fn)(sendual_outcome* outcomes, int32_t capacity);

__attribute__((visibility("default"))) int32_t sendual_outcomes(sendual_outcome* outcomes, int32_t capacity);

enum {
    SENDUAL_PROBE_CONNECT = 0,
    SENDUAL_PROBE_BIND = 1,
    SENDUAL_PROBE_UNBIND = 2,
    SENDUAL_PROBE_STEPS = 3,
    SENDUAL_PROBE_NOT_REACHED = -1,
};

typedef struct sendual_probe_step {
    int32_t result;
    uint32_t commandStatus;
    int32_t milliseconds;
} sendual_probe_step;

typedef int16_t (*sendual_probe_fn)(const char* server, const char* userName, const char* password,
                                    const char* clientName, int16_t port, int16_t seconds, const int32_t* cancel,
                                    sendual_probe_step* steps);

__attribute__((visibility("default"))) int16_t sendual_probe(const char* server, const char* userName,
                                                             const char* password, const char* clientName, int16_t port,
                                                             int16_t seconds, const int32_t* cancel,
                                                             sendual_probe_step* steps);

#ifdef __cplusplus
}
#endif

#endif
