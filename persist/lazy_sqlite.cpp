// SQLite, opened when the first catalogue is (see outside/base/lazylib_internal.h).
#include "outside/base/lazylib_internal.h"
#include "velm_sonames.h"

#include <sqlite3.h>

// Each definition below replaces the SQLite function of the same name: it fetches fn through
// VELM_LAZY from the library named by VELM_SONAME_SQLITE3 and passes the arguments and result
// straight through. Including sqlite3.h makes the compiler check each signature against the
// library's own declaration.
#define LAZY(fn) VELM_LAZY(VELM_SONAME_SQLITE3, fn)

int sqlite3_bind_double(sqlite3_stmt *a, int b, double c) { return LAZY(sqlite3_bind_double)(a, b, c); }
int sqlite3_bind_int(sqlite3_stmt *a, int b, int c) { return LAZY(sqlite3_bind_int)(a, b, c); }
int sqlite3_bind_int64(sqlite3_stmt *a, int b, sqlite3_int64 c) { return LAZY(sqlite3_bind_int64)(a, b, c); }
int sqlite3_bind_text(sqlite3_stmt *a, int b, const char *c, int d, void(*e)(void*)) { return LAZY(sqlite3_bind_text)(a, b, c, d, e); }
int sqlite3_busy_timeout(sqlite3 *a, int b) { return LAZY(sqlite3_busy_timeout)(a, b); }
// sqlite3_close answers SQLITE_BUSY while prepared statements remain, so the catalogue's
// statements must be finalised before this call.
int sqlite3_close(sqlite3 *a) { return LAZY(sqlite3_close)(a); }
sqlite3_int64 sqlite3_column_int64(sqlite3_stmt *a, int b) { return LAZY(sqlite3_column_int64)(a, b); }
const unsigned char *sqlite3_column_text(sqlite3_stmt *a, int b) { return LAZY(sqlite3_column_text)(a, b); }
sqlite3 *sqlite3_db_handle(sqlite3_stmt *a) { return LAZY(sqlite3_db_handle)(a); }
int sqlite3_db_readonly(sqlite3 *a, const char *b) { return LAZY(sqlite3_db_readonly)(a, b); }
const char *sqlite3_errmsg(sqlite3 *a) { return LAZY(sqlite3_errmsg)(a); }
// The last argument, when not null, receives an error text that the caller releases with
// sqlite3_free.
int sqlite3_exec(sqlite3 *a, const char *b, int (*c)(void*,int,char**,char**), void *d, char **e) { return LAZY(sqlite3_exec)(a, b, c, d, e); }
int sqlite3_finalize(sqlite3_stmt *a) { return LAZY(sqlite3_finalize)(a); }
void sqlite3_free(void *a) { LAZY(sqlite3_free)(a); }
sqlite3_int64 sqlite3_last_insert_rowid(sqlite3 *a) { return LAZY(sqlite3_last_insert_rowid)(a); }
int sqlite3_open_v2(const char *a, sqlite3 **b, int c, const char *d) { return LAZY(sqlite3_open_v2)(a, b, c, d); }
int sqlite3_prepare_v2(sqlite3 *a, const char *b, int c, sqlite3_stmt **d, const char **e) { return LAZY(sqlite3_prepare_v2)(a, b, c, d, e); }
int sqlite3_reset(sqlite3_stmt *a) { return LAZY(sqlite3_reset)(a); }
// Gives the pause between retries while switching the journal to write-ahead logging waits for
// another connection.
int sqlite3_sleep(int a) { return LAZY(sqlite3_sleep)(a); }
int sqlite3_step(sqlite3_stmt *a) { return LAZY(sqlite3_step)(a); }
