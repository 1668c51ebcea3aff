// png.cpp - writes an 800 x 600 grey image as an 8-bit greyscale PNG.
#include <png.h>

#include <cstdio>

#include "platform/host.h"

// Opening truncates an existing file at once, so a failed write leaves a partial file at the path.
bool WriteGreyPng(const char* path, const std::uint8_t image[ScreenHeight][ScreenWidth]) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = WriteGreyPng(file, image);
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

namespace {
// libpng's errors end the write; the caller reports them in its own words.
[[noreturn]] void StopOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}
}  // namespace

bool WriteGreyPng(std::FILE* file, const std::uint8_t image[ScreenHeight][ScreenWidth]) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopOnError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // An error in a libpng call below jumps back here with 1, which skips the block and goes on to
    // the cleanup; ok is set only after the last such call, so it is still false then.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = 0; row < ScreenHeight; ++row) png_write_row(png, image[row]);
        png_write_end(png, nullptr);
        ok = true;
    }
    // Reached on success and failure alike; libpng accepts null for either struct.
    png_destroy_write_struct(&png, &info);
    // The flush brings out write errors still held in the buffer; the stream stays open for the
    // caller to close.
    return ok && std::fflush(file) == 0;
}
