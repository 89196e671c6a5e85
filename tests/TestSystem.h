#pragma once

// What the tests need from the system that differs between POSIX and Windows: one file per
// system under tests/posix and tests/windows.

#include <string>

// Sets a variable of this process's environment where the C library's getenv (and so SDL)
// reads it, and where the programs it starts inherit it.
void setVariable(const std::string& name, const std::string& value);

// Makes a named pipe under the name; false where the file system has none.
bool makeFifo(const std::string& path);

// True when the tests run as the superuser, for whom permission bits do not count.
bool runningAsRoot();
