#pragma once

#include <cstdio>
#include <memory>

namespace vantrel::reportapp::local {

// Closes a C stream; what closing finds wrong is for the owner to check before, by fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// An open C stream, closed when the handle goes.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

} // namespace vantrel::reportapp::local
