/*
 * Builds the path in one reserved string; "/a/" and "b" give "/a//b".
 */
#include "env/PathJoin.h"

namespace vantrel::env {

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    path.push_back(pathSeparator());
    path.append(name);
    return path;
}

} // namespace vantrel::env
