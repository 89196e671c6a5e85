/*
 * Wraps zlib for whole buffers in memory. Packing shares one helper that differs only in
 * windowBits; it ends the program on failure, while gunzipBytes reports failure to its caller.
 */
#include "Compression.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>

namespace art {
namespace {

// windowBits 15 gives a zlib wrapper, 15 + 16 a gzip wrapper (with zlib's default header).
std::vector<std::uint8_t> deflateBytes(const std::vector<std::uint8_t>& data, int windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        std::fprintf(stderr, "vesk_gen: zlib refused to start\n");
        std::exit(1);
    }
    // The whole input goes through a single deflate call with Z_FINISH, so the buffer must hold
    // the complete result from the start; resize below trims it to the bytes written.
    std::vector<std::uint8_t> out(deflateBound(&stream, data.size()) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        std::fprintf(stderr, "vesk_gen: zlib could not compress %zu bytes\n", data.size());
        std::exit(1);
    }
    out.resize(stream.total_out);
    return out;
}

} // namespace

std::vector<std::uint8_t> gzipBytes(const std::vector<std::uint8_t>& data) {
    return deflateBytes(data, 15 + 16);
}

bool gunzipBytes(const std::vector<std::uint8_t>& packed, std::vector<std::uint8_t>& data) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    data.clear();
    std::uint8_t chunk[16384];
    int result = Z_OK;
    // Unpacks in 16384-byte pieces, since the final size is not known beforehand. Z_OK means there
    // is more to do; a truncated stream stops making progress and ends with an error code instead
    // of Z_STREAM_END. `data` then still holds what was unpacked so far, so use it only when the
    // result is true.
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        data.insert(data.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

std::vector<std::uint8_t> zlibBytes(const std::vector<std::uint8_t>& data) {
    return deflateBytes(data, 15);
}

} // namespace art
