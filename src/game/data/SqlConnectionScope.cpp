/*
 * Counts as one more running operation from construction to destruction.
 */
#include "game/data/SqlConnectionScope.h"

#include "game/data/SqlConnectionCache.h"

SqlConnectionScope::SqlConnectionScope() {
    SqlConnectionCache::enter();
}

SqlConnectionScope::~SqlConnectionScope() {
    SqlConnectionCache::leave();
}
