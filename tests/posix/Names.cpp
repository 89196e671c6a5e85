// How a POSIX system, the browser's included, names and makes the tests' folders and sets their
// variables.
#include "FileTestSupport.h"
#include "TestSystem.h"

#include <cstdlib>
#include <filesystem>
#include <string>

std::string spelledName(const std::string& name) {
    return name;
}

void makeFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
}

void removeFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void setVariable(const char* name, const char* value) {
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

const char* const temporaryFolderVariable = "TMPDIR";
