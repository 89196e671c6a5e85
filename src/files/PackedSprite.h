#pragma once

#include <string>

// A packed picture is a gzip stream of a BMP ("sprites\credits.vsk"). Unpacking writes the
// plain picture beside it, under the same name with ".un" appended, for the BMP loader.
std::string unpackedName(const std::string& packedPath);
void unpackSprite(const std::string& packedPath);
