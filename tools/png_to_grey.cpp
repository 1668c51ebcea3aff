// png_to_grey.cpp - build-time converter from a PNG in art/ to a C++ source
// that defines the picture as GreyPicture data.
//
//   png_to_grey INPUT.png SYMBOL OUTPUT.cpp
//
// The PNG may be grey or colour (colours are turned into grey), with or
// without alpha (ignored), any bit depth.  Each pixel becomes the nibble
// grey / 16; rows are written from the bottom of the picture up, two pixels
// a byte with the left one in the high nibble.  The width must be even and
// both sides at most 32767.
#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/pictures.h"

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> grey;  // rows from the top
};

// Reads `path` into `image` as 8-bit grey; prints why and returns false
// when it cannot.
bool ReadPng(const char* path, Image& image) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "png_to_grey: cannot open %s\n", path);
        return false;
    }
    unsigned char signature[8];
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fprintf(stderr, "png_to_grey: %s is not a PNG file\n", path);
        std::fclose(file);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        std::fprintf(stderr, "png_to_grey: out of memory\n");
        return false;
    }
    // The buffers live outside the setjmp frame so that a libpng error
    // half-way leaves nothing behind.
    std::vector<unsigned char> rgb;
    std::vector<png_bytep> rows;
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
        png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        if (width == 0 || height == 0 || width > 32767 || height > 32767) {
            std::fprintf(stderr, "png_to_grey: %s: size %ux%u is out of range\n", path,
                         static_cast<unsigned>(width), static_cast<unsigned>(height));
        } else {
            // Normalise every layout to 8-bit RGB, then weigh the channels.
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_strip_alpha(png);
            png_set_gray_to_rgb(png);
            png_set_interlace_handling(png);
            png_read_update_info(png, info);
            image.width = static_cast<int>(width);
            image.height = static_cast<int>(height);
            size_t rowBytes = png_get_rowbytes(png, info);
            if (rowBytes != static_cast<size_t>(width) * 3) png_error(png, "unexpected row layout");
            rgb.resize(rowBytes * height);
            rows.resize(height);
            for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgb.data() + y * rowBytes;
            png_read_image(png, rows.data());
            png_read_end(png, nullptr);
            image.grey.resize(static_cast<size_t>(width) * height);
            for (size_t i = 0; i < image.grey.size(); ++i) {
                const unsigned char* p = &rgb[i * 3];
                // Rec. 601 luma, rounded; a grey PNG gives back its own values.
                image.grey[i] =
                    static_cast<unsigned char>((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
            }
            ok = true;
        }
    } else {
        ok = false;
        std::fprintf(stderr, "png_to_grey: %s: the PNG data is damaged\n", path);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ok;
}

bool IsIdentifier(const char* name) {
    if (!*name || std::isdigit(static_cast<unsigned char>(*name))) return false;
    for (const char* c = name; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_') return false;
    return true;
}

// The GreyPicture bytes of `image`.
std::vector<GreyPicture> Encode(const Image& image) {
    std::vector<GreyPicture> data;
    data.reserve(4 + static_cast<size_t>(image.width) * image.height / 2);
    data.push_back(static_cast<GreyPicture>(image.width & 0xFF));
    data.push_back(static_cast<GreyPicture>(image.width >> 8));
    data.push_back(static_cast<GreyPicture>(image.height & 0xFF));
    data.push_back(static_cast<GreyPicture>(image.height >> 8));
    auto nibble = [](unsigned char grey) { return grey / 16 > 15 ? 15 : grey / 16; };
    for (int row = image.height - 1; row >= 0; --row) {
        const unsigned char* line = &image.grey[static_cast<size_t>(row) * image.width];
        for (int x = 0; x < image.width; x += 2)
            data.push_back(static_cast<GreyPicture>(nibble(line[x]) << 4 | nibble(line[x + 1])));
    }
    return data;
}

bool WriteSource(const char* path, const char* input, const char* symbol, const Image& image) {
    std::vector<GreyPicture> data = Encode(image);
    std::FILE* out = std::fopen(path, "w");
    if (!out) {
        std::fprintf(stderr, "png_to_grey: cannot write %s\n", path);
        return false;
    }
    const char* base = std::strrchr(input, '/');
    std::fprintf(out, "// Generated by png_to_grey from %s (%d x %d); do not edit.\n",
                 base ? base + 1 : input, image.width, image.height);
    std::fprintf(out, "#include \"assets/pictures.h\"\n\n");
    std::fprintf(out, "extern const GreyPicture %s[] = {\n", symbol);
    for (size_t i = 0; i < data.size(); ++i) {
        std::fprintf(out, "%s0x%02X,", i % 20 == 0 ? "    " : " ", data[i]);
        if (i % 20 == 19 || i + 1 == data.size()) std::fputc('\n', out);
    }
    std::fprintf(out, "};\n");
    // A header that declares the symbol with another length makes this fail.
    std::fprintf(out, "static_assert(sizeof %s == %zu, \"%s: the declared length is not the picture's\");\n",
                 symbol, data.size(), symbol);
    bool ok = !std::ferror(out);
    if (std::fclose(out) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "png_to_grey: error writing %s\n", path);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_to_grey INPUT.png SYMBOL OUTPUT.cpp\n");
        return 2;
    }
    const char *input = argv[1], *symbol = argv[2], *output = argv[3];
    if (!IsIdentifier(symbol)) {
        std::fprintf(stderr, "png_to_grey: %s is not a C++ name\n", symbol);
        return 2;
    }
    Image image;
    if (!ReadPng(input, image)) return 1;
    if (image.width % 2 != 0) {
        std::fprintf(stderr, "png_to_grey: %s: the width %d is odd; pictures need an even width\n", input,
                     image.width);
        return 1;
    }
    if (!WriteSource(output, input, symbol, image)) {
        std::remove(output);
        return 1;
    }
    return 0;
}
