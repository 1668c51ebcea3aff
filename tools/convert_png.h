// convert_png.h - what the two picture converters, png_to_grey and
// png_to_ink, share: reading a PNG as 8-bit grey and opacity, and checking
// the name of the symbol they define.
#pragma once

#include <png.h>

#include <cctype>
#include <cstdio>
#include <vector>

struct PngImage {
    int width = 0, height = 0;
    bool transparent = false;            // the PNG can say "not drawn"
    std::vector<unsigned char> grey;     // rows from the top
    std::vector<unsigned char> opacity;  // 0..255, same layout; 255 without transparency
};

// Reads `path` into `image`: any layout and bit depth, colours weighed into
// grey, with the opacity of an alpha channel or a transparent colour.  A
// side of 0 or above `maxSide` is refused.  Prints why, after the name of
// `tool`, and returns false when it cannot.
inline bool ReadPng(const char* tool, const char* path, unsigned maxSide, PngImage& image) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot open %s\n", tool, path);
        return false;
    }
    unsigned char signature[8];
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fprintf(stderr, "%s: %s is not a PNG file\n", tool, path);
        std::fclose(file);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        std::fprintf(stderr, "%s: out of memory\n", tool);
        return false;
    }
    // The buffers live outside the setjmp frame so that a libpng error
    // half-way leaves nothing behind.
    std::vector<unsigned char> rgba;
    std::vector<png_bytep> rows;
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
        png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
            std::fprintf(stderr, "%s: %s: size %ux%u is out of range\n", tool, path,
                         static_cast<unsigned>(width), static_cast<unsigned>(height));
        } else {
            int colourType = png_get_color_type(png, info);
            image.transparent =
                (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
            // Normalise every layout to 8-bit RGBA, opaque where the file
            // has no transparency, then weigh the channels.
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
            png_set_interlace_handling(png);
            png_read_update_info(png, info);
            image.width = static_cast<int>(width);
            image.height = static_cast<int>(height);
            size_t rowBytes = png_get_rowbytes(png, info);
            if (rowBytes != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");
            rgba.resize(rowBytes * height);
            rows.resize(height);
            for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba.data() + y * rowBytes;
            png_read_image(png, rows.data());
            png_read_end(png, nullptr);
            size_t count = static_cast<size_t>(width) * height;
            image.grey.resize(count);
            image.opacity.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const unsigned char* p = &rgba[i * 4];
                // Rec. 601 luma, rounded; a grey PNG gives back its own values.
                image.grey[i] =
                    static_cast<unsigned char>((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
                image.opacity[i] = p[3];
            }
            ok = true;
        }
    } else {
        ok = false;
        std::fprintf(stderr, "%s: %s: the PNG data is damaged\n", tool, path);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ok;
}

// True when `name` can name a C++ symbol: letters, digits and underscores,
// not starting with a digit.
inline bool IsIdentifier(const char* name) {
    if (!*name || std::isdigit(static_cast<unsigned char>(*name))) return false;
    for (const char* c = name; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_') return false;
    return true;
}
