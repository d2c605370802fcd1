/*
 * Supplies the separator that joinPath() inserts on Windows.
 */
#include "env/PathJoin.h"

namespace vantrel::env {

char pathSeparator() { return '\\'; }

} // namespace vantrel::env
