/**
 * @file
 * The file catalogue: one SQLite database per process that remembers every
 * audio file a document opened, linked or saved (canonical name, file time,
 * duration, format text, rate, channels, last access and access count).
 *
 * While open, the catalogue answers these global events (data 1 is the
 * document, data 2 the sender's result slot):
 *   0x20001  int64_t *   receives the file's id when its time is unchanged
 *   0x20002  const char ** receives the stored format text when the time is
 *                        unchanged; the text stays valid until the calling
 *                        thread's next 0x20002 request
 *   0x20005, 0x20006     an open or a save is recorded; int64_t * receives the id
 */
#ifndef VELMDB_H
#define VELMDB_H

#include "core/velm_api.h"

VELM_EXTERN_C_BEGIN

/** 1 when the catalogue at path is open (also when it already was), 0 when
 * path is null or the file cannot serve as a catalogue: a missing folder, a
 * read-only, foreign or damaged file (a database holding any table besides
 * the catalogue's, of this or an earlier release) is left untouched and one
 * message goes to the log.  The library works on without a catalogue. */
VELM_API int VELMDB_OpenDatabase(const char *path);

/** 1 when the catalogue was closed, 0 when none was open or closing failed. */
VELM_API int VELMDB_CloseDatabase(void);

/** Receives one catalogued file name (valid during the call only); answer 0
 * to stop the listing. */
typedef int (*VELMDB_FileHandler)(const char *file_name, void *user);
/** Hands the names of the most recently opened or saved files to handler,
 * newest first, at most max of them (files since deleted included: the
 * caller decides what to show).  Returns the number handed over; 0 when no
 * catalogue is open, handler is null or max is below 1.  Any thread; the
 * catalogue's lock is held during the calls, so handler must not open or
 * save documents. */
VELM_API int VELMDB_ListRecentFiles(int max, VELMDB_FileHandler handler, void *user);

VELM_EXTERN_C_END

#endif /* VELMDB_H */
