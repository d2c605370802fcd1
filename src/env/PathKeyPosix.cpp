/*
 * Returns the path unchanged, so "A.rep" and "a.rep" stay different.
 */
#include "env/PathKey.h"

namespace vantrel::env {

std::string pathKey(std::string_view path) {
    return std::string(path);
}

} // namespace vantrel::env
