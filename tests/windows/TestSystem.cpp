#include "TestSystem.h"

#include <cstdlib>

// _putenv_s changes the C library's copy and the process's own, which the programs it starts
// inherit; SetEnvironmentVariable alone would leave getenv reading the old value.
void setVariable(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}

// Windows names pipes only under \\.\pipe\, never inside a folder.
bool makeFifo(const std::string&) {
    return false;
}

// Windows permissions are not the mode bits the tests change.
bool runningAsRoot() {
    return false;
}
