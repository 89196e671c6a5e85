#pragma once

#include <string>

// The game keeps its paths in UTF-8; Windows takes them in UTF-16 through its wide calls.
namespace platform {

std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);

// The path as the system resolves it, without opening anything: absolute, one kind of
// separator, no "." or "..", and a device name as "\\.\NUL". Empty when the system cannot say.
std::wstring fullPath(const std::wstring& path);

} // namespace platform
