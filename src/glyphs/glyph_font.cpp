#include "glyphs/glyph_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

namespace tabrix {

namespace {

FT_Library library()
{
    // One library for the process; FreeType faces are used from one thread at a time.
    static FT_Library instance = [] {
        FT_Library lib = nullptr;
        FT_Init_FreeType(&lib);
        return lib;
    }();
    return instance;
}

std::mutex& fontconfigLock()
{
    static std::mutex lock;
    return lock;
}

bool sameName(std::string a, std::string b)
{
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// The file and face index of the family's regular face; empty when no face has that family name
// (generic names such as "monospace" take what fontconfig resolves them to).
std::pair<std::string, int> findFace(const std::string& family, std::string& resolved)
{
    const std::lock_guard guard(fontconfigLock());
    FcInit();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::pair<std::string, int> found;
    if (match) {
        const bool generic = family == "sans-serif" || family == "sans" || family == "serif" || family == "monospace";
        bool named = generic;
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (i == 0)
                resolved = reinterpret_cast<const char*>(name);
            if (sameName(reinterpret_cast<const char*>(name), family))
                named = true;
        }
        FcChar8* file = nullptr;
        int index = 0;
        if (named && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = {reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

} // namespace

struct FontFamily::Face {
    FT_Face face = nullptr;
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }
};

FontFamily::FontFamily(std::unique_ptr<Face> face, std::string name) : m_face(std::move(face)), m_name(std::move(name))
{
}

FontFamily::~FontFamily() = default;

std::unique_ptr<FontFamily> FontFamily::open(const std::string& family, std::string& error)
{
    std::string resolved;
    const auto [file, index] = findFace(family, resolved);
    if (file.empty()) {
        error = "no installed font family '" + family + "'";
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    if (!library() || FT_New_Face(library(), file.c_str(), index, &face->face) != 0) {
        error = "cannot read the font " + file;
        return nullptr;
    }
    return std::unique_ptr<FontFamily>(new FontFamily(std::move(face), resolved.empty() ? family : resolved));
}

bool FontFamily::hasChar(char32_t c) const
{
    return FT_Get_Char_Index(m_face->face, c) != 0;
}

RenderedChar FontFamily::render(char32_t c, int pixelSize, double boldenX, double boldenY) const
{
    RenderedChar out;
    FT_Face face = m_face->face;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return out;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return out;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return out;
    if (boldenX != 0 || boldenY != 0) {
        FT_Outline_EmboldenXY(&slot->outline, static_cast<FT_Pos>(boldenX * 64), static_cast<FT_Pos>(boldenY * 64));
        // The outline grows half the amount on each side; keep it standing where it stood.
        FT_Outline_Translate(&slot->outline, 0, static_cast<FT_Pos>(-boldenY * 32));
        FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(-boldenX * 32), 0);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return out;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.coverage.data() + static_cast<std::size_t>(y * out.width),
                    bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, static_cast<std::size_t>(out.width));
    }
    return out;
}

std::vector<std::string> defaultMatchFamilies()
{
    std::vector<std::string> families;
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "FreeMono", "Liberation Mono", "DejaVu Serif",
                               "Liberation Sans"}) {
        std::string resolved;
        if (!findFace(family, resolved).first.empty())
            families.emplace_back(family);
    }
    if (families.empty())
        families.emplace_back("sans-serif");
    return families;
}

} // namespace tabrix
