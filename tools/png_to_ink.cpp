// png_to_ink.cpp - build-time converter from a PNG in art/ to a C++ source
// that defines the picture as an InkBitmap, the platform's bitmap layout.
//
//   png_to_ink INPUT.png SYMBOL OUTPUT.cpp
//
// The PNG may be grey or colour (colours are turned into grey), any bit
// depth.  Each pixel becomes the nearest of the four levels the bitmap
// holds, 0 black, 1 (0x55), 2 (0xAA) and 3 white.  A PNG with transparency
// (an alpha channel or a transparent colour) gets a mask: a pixel at least
// half opaque is drawn, the others leave the screen alone and are stored
// as white.  A PNG without transparency gets no mask.
//
// Layout written: width, height, depth (2, with bit 15 set when masked) and
// scanline (bytes a pixel row, a quarter of the width rounded up: 8 for 30
// columns, 9 for 36) as unsigned 16-bit little-endian words; then the pixel
// rows from the top, four pixels a byte with the leftmost in the two high
// bits; then, when masked, the mask rows, one bit a pixel with the leftmost
// in the high bit, the width / 8 rounded up a row.
#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The largest side the converter accepts: the game's bitmaps are icons a
// few dozen pixels across, so anything wider or taller is a wrong file.
const unsigned MaxSide = 4096;

struct Image {
    int width = 0, height = 0;
    bool transparent = false;            // the PNG can say "not drawn"
    std::vector<unsigned char> grey;     // rows from the top
    std::vector<unsigned char> opacity;  // 0..255, same layout
};

// Reads `path` into `image` as 8-bit grey with 8-bit opacity; prints why and
// returns false when it cannot.
bool ReadPng(const char* path, Image& image) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "png_to_ink: cannot open %s\n", path);
        return false;
    }
    unsigned char signature[8];
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fprintf(stderr, "png_to_ink: %s is not a PNG file\n", path);
        std::fclose(file);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        std::fprintf(stderr, "png_to_ink: out of memory\n");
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
        if (width == 0 || height == 0 || width > MaxSide || height > MaxSide) {
            std::fprintf(stderr, "png_to_ink: %s: size %ux%u is out of range\n", path,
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
                // Rec. 601 luma, rounded, as png_to_grey weighs colours.
                image.grey[i] =
                    static_cast<unsigned char>((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
                image.opacity[i] = p[3];
            }
            ok = true;
        }
    } else {
        ok = false;
        std::fprintf(stderr, "png_to_ink: %s: the PNG data is damaged\n", path);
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

// The nearest of the levels 0, 85, 170 and 255 that DrawBitmap paints.
int Level(unsigned char grey) { return (grey * 3 + 127) / 255; }

void PushWord(std::vector<unsigned char>& data, unsigned value) {
    data.push_back(static_cast<unsigned char>(value & 0xFF));
    data.push_back(static_cast<unsigned char>(value >> 8));
}

// The InkBitmap bytes of `image`.
std::vector<unsigned char> Encode(const Image& image) {
    const int scanline = (image.width + 3) / 4, maskLine = (image.width + 7) / 8;
    std::vector<unsigned char> data;
    PushWord(data, static_cast<unsigned>(image.width));
    PushWord(data, static_cast<unsigned>(image.height));
    PushWord(data, image.transparent ? 0x8002u : 2u);
    PushWord(data, static_cast<unsigned>(scanline));
    auto drawn = [&](size_t at) { return !image.transparent || image.opacity[at] >= 128; };
    for (int y = 0; y < image.height; ++y) {
        // The unused low bits of a row's last byte are white, like the
        // hidden pixels.
        std::vector<unsigned char> row(scanline, 0xFF);
        for (int x = 0; x < image.width; ++x) {
            size_t at = static_cast<size_t>(y) * image.width + x;
            int level = drawn(at) ? Level(image.grey[at]) : 3;
            int shift = 6 - 2 * (x % 4);
            row[x / 4] = static_cast<unsigned char>((row[x / 4] & ~(3 << shift)) | level << shift);
        }
        data.insert(data.end(), row.begin(), row.end());
    }
    if (image.transparent) {
        for (int y = 0; y < image.height; ++y) {
            std::vector<unsigned char> row(maskLine, 0);
            for (int x = 0; x < image.width; ++x)
                if (drawn(static_cast<size_t>(y) * image.width + x))
                    row[x / 8] = static_cast<unsigned char>(row[x / 8] | 0x80 >> (x % 8));
            data.insert(data.end(), row.begin(), row.end());
        }
    }
    return data;
}

bool WriteSource(const char* path, const char* input, const char* symbol, const Image& image) {
    std::vector<unsigned char> data = Encode(image);
    std::FILE* out = std::fopen(path, "w");
    if (!out) {
        std::fprintf(stderr, "png_to_ink: cannot write %s\n", path);
        return false;
    }
    const char* base = std::strrchr(input, '/');
    std::fprintf(out, "// Generated by png_to_ink from %s (%d x %d, %s); do not edit.\n",
                 base ? base + 1 : input, image.width, image.height,
                 image.transparent ? "masked" : "no mask");
    std::fprintf(out, "#include \"assets/icon_data.h\"\n\n");
    std::fprintf(out, "extern const InkBitmap %s[] = {\n", symbol);
    for (size_t i = 0; i < data.size(); ++i) {
        std::fprintf(out, "%s0x%02X,", i % 16 == 0 ? "    " : " ", data[i]);
        if (i % 16 == 15 || i + 1 == data.size()) std::fputc('\n', out);
    }
    std::fprintf(out, "};\n");
    // A header that declares the symbol with another length makes this fail.
    std::fprintf(out, "static_assert(sizeof %s == %zu, \"%s: the declared length is not the picture's\");\n",
                 symbol, data.size(), symbol);
    bool ok = !std::ferror(out);
    if (std::fclose(out) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "png_to_ink: error writing %s\n", path);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_to_ink INPUT.png SYMBOL OUTPUT.cpp\n");
        return 2;
    }
    const char *input = argv[1], *symbol = argv[2], *output = argv[3];
    if (!IsIdentifier(symbol)) {
        std::fprintf(stderr, "png_to_ink: %s is not a C++ name\n", symbol);
        return 2;
    }
    Image image;
    if (!ReadPng(input, image)) return 1;
    if (!WriteSource(output, input, symbol, image)) {
        std::remove(output);
        return 1;
    }
    return 0;
}
