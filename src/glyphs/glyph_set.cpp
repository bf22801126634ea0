#include "glyphs/glyph_set.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

namespace tabrix {

namespace {

std::optional<std::uint32_t> parseHexNumber(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string hexText(std::uint64_t value)
{
    std::array<char, 20> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16).ptr;
    std::string text(buffer.data(), end);
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

std::size_t GlyphSetDefinition::glyphBytes() const
{
    const auto tiles = static_cast<std::size_t>((width / 8) * (height / 8));
    return tiles * static_cast<std::size_t>(tileFormatInfo(format).bytesPerTile);
}

int GlyphSetDefinition::glyphCount() const
{
    return codes.empty() ? count : static_cast<int>(codes.size());
}

std::uint32_t GlyphSetDefinition::codeOf(int glyph) const
{
    return codes.empty() ? firstCode + static_cast<std::uint32_t>(glyph) : codes[static_cast<std::size_t>(glyph)];
}

std::optional<int> GlyphSetDefinition::glyphOf(std::uint32_t code) const
{
    if (codes.empty()) {
        if (code < firstCode || code - firstCode >= static_cast<std::uint32_t>(std::max(count, 0)))
            return std::nullopt;
        return static_cast<int>(code - firstCode);
    }
    const auto it = std::find(codes.begin(), codes.end(), code);
    if (it == codes.end())
        return std::nullopt;
    return static_cast<int>(it - codes.begin());
}

GlyphSheet::GlyphSheet(GlyphSetDefinition definition, std::span<const std::uint8_t> bytes) : m_spec(std::move(definition))
{
    const std::size_t glyphBytes = m_spec.glyphBytes();
    const int asked = std::max(m_spec.glyphCount(), 0);
    const std::size_t available = (bytes.size() + glyphBytes - 1) / glyphBytes;
    m_count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(asked), available));
    const int w = m_spec.width;
    const int h = m_spec.height;
    const int tilesAcross = w / 8;
    const int tilesDown = h / 8;
    const std::size_t tileBytes = static_cast<std::size_t>(tileFormatInfo(m_spec.format).bytesPerTile);
    m_pixels.assign(static_cast<std::size_t>(m_count) * static_cast<std::size_t>(w * h), 0);
    for (int g = 0; g < m_count; ++g) {
        std::uint8_t* out = m_pixels.data() + static_cast<std::size_t>(g) * static_cast<std::size_t>(w * h);
        for (int t = 0; t < tilesAcross * tilesDown; ++t) {
            const int tx = m_spec.order == TileOrder::Rows ? t % tilesAcross : t / tilesDown;
            const int ty = m_spec.order == TileOrder::Rows ? t / tilesAcross : t % tilesDown;
            const std::size_t at = static_cast<std::size_t>(g) * glyphBytes + static_cast<std::size_t>(t) * tileBytes;
            const std::size_t have = at < bytes.size() ? bytes.size() - at : 0;
            static const std::uint8_t none[64] = {};
            decodeTile(m_spec.format, have ? bytes.data() + at : none, have, out + (ty * 8) * w + tx * 8,
                       static_cast<std::size_t>(w));
        }
    }
    std::array<std::size_t, 256> histogram{};
    for (const std::uint8_t value : m_pixels)
        ++histogram[value];
    m_background = static_cast<std::uint8_t>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    m_maxIndex = 1;
    for (int v = 255; v > 0; --v) {
        if (histogram[static_cast<std::size_t>(v)]) {
            m_maxIndex = static_cast<std::uint8_t>(v);
            break;
        }
    }
}

std::span<const std::uint8_t> GlyphSheet::glyph(int index) const
{
    const auto size = static_cast<std::size_t>(width() * height());
    return {m_pixels.data() + static_cast<std::size_t>(index) * size, size};
}

std::uint8_t GlyphSheet::pixel(int index, int x, int y) const
{
    return glyph(index)[static_cast<std::size_t>(y * width() + x)];
}

bool GlyphSheet::blank(int index) const
{
    const auto pixels = glyph(index);
    return std::all_of(pixels.begin(), pixels.end(), [&](std::uint8_t v) { return v == m_background; });
}

std::optional<GlyphSheet> loadGlyphs(const GlyphSetDefinition& definition, std::string& error)
{
    std::ifstream in(definition.dataFile, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read " + definition.dataFile;
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(in.tellg());
    if (definition.offset >= size) {
        error = "offset 0x" + hexText(definition.offset) + " is past the end of " + definition.dataFile + " (" +
                std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    const std::uint64_t wanted = definition.glyphBytes() * static_cast<std::uint64_t>(std::max(definition.glyphCount(), 0));
    const std::uint64_t length = std::min(wanted, size - definition.offset);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    in.seekg(static_cast<std::streamoff>(definition.offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    if (!in) {
        error = "cannot read " + definition.dataFile;
        return std::nullopt;
    }
    return GlyphSheet(definition, bytes);
}

bool parseGlyphSize(std::string_view text, int& width, int& height)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    int w = 0;
    int h = 0;
    const std::string_view ws = text.substr(0, x);
    const std::string_view hs = text.substr(x + 1);
    if (std::from_chars(ws.data(), ws.data() + ws.size(), w).ptr != ws.data() + ws.size() || ws.empty())
        return false;
    if (std::from_chars(hs.data(), hs.data() + hs.size(), h).ptr != hs.data() + hs.size() || hs.empty())
        return false;
    auto fits = [](int v) { return v >= 8 && v <= 64 && v % 8 == 0; };
    if (!fits(w) || !fits(h))
        return false;
    width = w;
    height = h;
    return true;
}

std::optional<std::vector<std::uint32_t>> parseCodeList(std::string_view text)
{
    std::vector<std::uint32_t> codes;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = trimmed(text.substr(0, comma));
        const std::size_t dash = piece.find('-');
        const auto first = parseHexNumber(trimmed(piece.substr(0, dash)));
        const auto last = dash == std::string_view::npos ? first : parseHexNumber(trimmed(piece.substr(dash + 1)));
        if (!first || !last || *last < *first || *last - *first > 0xFFFF)
            return std::nullopt;
        for (std::uint32_t c = *first;; ++c) {
            codes.push_back(c);
            if (c == *last)
                break;
        }
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return codes;
}

std::string glyphSetToText(const GlyphSetDefinition& definition)
{
    std::ostringstream out;
    out << "data=" << definition.dataFile << '\n'
        << "offset=" << hexText(definition.offset) << '\n'
        << "format=" << tileFormatInfo(definition.format).name << '\n'
        << "size=" << definition.width << 'x' << definition.height << '\n'
        << "order=" << (definition.order == TileOrder::Rows ? "rows" : "columns") << '\n'
        << "first=" << hexText(definition.firstCode) << '\n'
        << "count=" << definition.count << '\n';
    if (!definition.codes.empty()) {
        out << "codes=";
        for (std::size_t i = 0; i < definition.codes.size(); ++i)
            out << (i ? "," : "") << hexText(definition.codes[i]);
        out << '\n';
    }
    return out.str();
}

std::optional<GlyphSetDefinition> glyphSetFromText(std::string_view text)
{
    GlyphSetDefinition definition;
    bool haveData = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "data") {
            definition.dataFile = std::string(value);
            haveData = !value.empty();
        } else if (key == "offset") {
            const std::size_t hexDigits = value.size();
            std::uint64_t offset = 0;
            if (hexDigits == 0 || std::from_chars(value.data(), value.data() + hexDigits, offset, 16).ptr != value.data() + hexDigits)
                return std::nullopt;
            definition.offset = offset;
        } else if (key == "format") {
            const auto format = tileFormatByName(value);
            if (!format)
                return std::nullopt;
            definition.format = *format;
        } else if (key == "size") {
            if (!parseGlyphSize(value, definition.width, definition.height))
                return std::nullopt;
        } else if (key == "order") {
            definition.order = value == "columns" ? TileOrder::Columns : TileOrder::Rows;
        } else if (key == "first") {
            const auto first = parseHexNumber(value);
            if (!first)
                return std::nullopt;
            definition.firstCode = *first;
        } else if (key == "count") {
            int count = 0;
            if (std::from_chars(value.data(), value.data() + value.size(), count).ptr != value.data() + value.size() ||
                count < 1 || count > 65536)
                return std::nullopt;
            definition.count = count;
        } else if (key == "codes") {
            auto codes = parseCodeList(value);
            if (!codes)
                return std::nullopt;
            definition.codes = std::move(*codes);
        }
    }
    if (!haveData)
        return std::nullopt;
    return definition;
}

} // namespace tabrix
