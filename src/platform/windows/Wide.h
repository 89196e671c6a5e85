#pragma once

#include <string>

// The game keeps its paths in UTF-8; Windows takes them in UTF-16 through its wide calls.
namespace platform {

std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);

} // namespace platform
