#include "TestSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

void setVariable(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
}

bool makeFifo(const std::string& path) {
    return mkfifo(path.c_str(), 0666) == 0;
}

bool runningAsRoot() {
    return getuid() == 0;
}
