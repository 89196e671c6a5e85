/*
 * Compares folders part by part, as text, and creates folders that only their owner can enter.
 */
#include "platform/Folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The folder's parts, without the empty one a separator at the end leaves.
std::vector<fs::path> partsOf(const std::string& folder) {
    // Resolves "." and ".." without following symbolic links: /a/../b becomes /b.
    const fs::path normal = fs::path(folder).lexically_normal();
    std::vector<fs::path> parts(normal.begin(), normal.end());
    if (!parts.empty() && parts.back().empty())
        parts.pop_back();
    return parts;
}

} // namespace

bool liesInside(const std::string& folder, const std::string& parent) {
    const std::vector<fs::path> inner = partsOf(folder);
    const std::vector<fs::path> outer = partsOf(parent);
    // Whole parts must match, so /a/bc is not inside /a/b, but a folder is inside itself. The
    // length check goes first because std::equal reads as many inner parts as there are outer
    // ones.
    return outer.size() <= inner.size() && std::equal(outer.begin(), outer.end(), inner.begin());
}

void makeOwnFolder(const std::string& path) {
    mkdir(path.c_str(), 0700);
}

} // namespace platform
