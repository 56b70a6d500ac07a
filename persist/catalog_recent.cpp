// The recent-files list: the catalogue's files by last access.
#include "persist/catalog_internal.hpp"
#include "persist/velmdb.h"

int VELMDB_ListRecentFiles(int max, VELMDB_FileHandler handler, void *user)
{
    velmdb::Catalog &c = velmdb::catalog();
    if (!c.db || !handler || max < 1) return 0;
    MutexLock(c.lock);
    sqlite3_stmt *query = nullptr;
    int count = 0;
    // Prepared per call: the list is read rarely (a menu opening).
    if (sqlite3_prepare_v2(c.db,
                           "SELECT filename FROM libvelm_velmdb_catalog_v2 ORDER BY lastaccess DESC, id DESC "
                           "LIMIT ?1;",
                           -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_bind_int(query, 1, max) == SQLITE_OK) {
        // Rows arrive newest first; CURRENT_TIMESTAMP counts whole seconds, so files touched in
        // the same second fall back to the higher, later-inserted id.
        while (sqlite3_step(query) == SQLITE_ROW) {
            const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(query, 0));
            if (!name) continue;
            // Counted before the call, so a stop still counts that name: with a stop at the third
            // name, 3 is returned.
            ++count;
            if (!handler(name, user)) break;
        }
    } else {
        BLDEBUG_Error(-1, "(VELMDB)_ListRecentFiles: %s", sqlite3_errmsg(c.db));
    }
    // Also reached when preparing failed with query still null, which sqlite3_finalize takes as a
    // no-op.
    sqlite3_finalize(query);
    MutexUnlock(c.lock);
    return count;
}
