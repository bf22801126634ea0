#include "glyphs/glyph_match.h"

#include "glyphs/glyph_font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

namespace tabrix {

namespace {

// The common grid both pictures are drawn on: the baseline at row 19, capital height 14 rows.
constexpr int kGridW = 16;
constexpr int kGridH = 24;
constexpr int kGridSize = kGridW * kGridH;
constexpr double kGridBase = 19.0;
constexpr double kGridCap = 14.0;
constexpr int kSub = 4;          // samples across and down each grid cell
constexpr int kShift = 1;        // grid cells a picture may move each way
constexpr int kShifts = (2 * kShift + 1) * (2 * kShift + 1);
constexpr int kPadW = kGridW + 2 * kShift;
constexpr int kPadH = kGridH + 2 * kShift;
constexpr int kRenderSize = 64;
constexpr float kShareMargin = 0.06f;   // how much worse a glyph's next character may fit to take it
constexpr float kHeldPenalty = 0.03f;  // pixels an em: large enough that the grid samples smooth shapes

// A picture with its coverage (0 to 1) and where its baseline is.
struct Shape {
    int width = 0;
    int height = 0;
    std::vector<float> cover;
    double baseline = 0;   // the y (an edge between rows) the picture stands on
    bool blank = true;
    double left = 0, right = 0, top = 0, bottom = 0;   // the ink's box, as edges

    [[nodiscard]] float at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.f;
        return cover[static_cast<std::size_t>(y * width + x)];
    }

    void findInk()
    {
        int l = width, r = -1, t = height, b = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y) >= 0.5f) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
            }
        }
        blank = r < 0;
        if (!blank) {
            left = l;
            right = r + 1;
            top = t;
            bottom = b + 1;
        }
    }
};

Shape glyphShape(const GlyphSheet& sheet, int glyph)
{
    Shape shape;
    shape.width = sheet.width();
    shape.height = sheet.height();
    shape.cover.resize(static_cast<std::size_t>(shape.width * shape.height));
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x)
            shape.cover[static_cast<std::size_t>(y * shape.width + x)] = sheet.ink(glyph, x, y) ? 1.f : 0.f;
    }
    shape.findInk();
    return shape;
}

Shape renderedShape(const RenderedChar& rendered)
{
    Shape shape;
    shape.width = rendered.width;
    shape.height = rendered.height;
    shape.baseline = rendered.top;
    shape.cover.resize(rendered.coverage.size());
    std::transform(rendered.coverage.begin(), rendered.coverage.end(), shape.cover.begin(),
                   [](unsigned char c) { return static_cast<float>(c) / 255.f; });
    shape.findInk();
    return shape;
}

// A turned or mirrored copy of a game glyph, for the characters that are drawn that way.
Shape transformed(const Shape& shape, bool mirror, bool flip)
{
    Shape out = shape;
    const int l = static_cast<int>(shape.left), r = static_cast<int>(shape.right);
    const int t = static_cast<int>(shape.top), b = static_cast<int>(shape.bottom);
    for (int y = t; y < b; ++y) {
        for (int x = l; x < r; ++x) {
            const int sx = mirror ? l + r - 1 - x : x;
            const int sy = flip ? t + b - 1 - y : y;
            out.cover[static_cast<std::size_t>(y * out.width + x)] = shape.at(sx, sy);
        }
    }
    return out;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

int modeOf(const std::map<int, int>& histogram)
{
    int best = 0, count = -1;
    for (const auto& [value, n] : histogram) {
        if (n > count) {
            best = value;
            count = n;
        }
    }
    return best;
}

// What a whole set of pictures shares: where its glyphs stand, how tall its capitals and small
// letters are, how thick its strokes, how wide its tall glyphs.
struct SetMetrics {
    double ground = 0;     // the bottom of standing glyphs, above the pictures' own baselines
    double capHeight = 0;
    double xHeight = 0;    // 0: no small letters to tell
    double strokeX = 1;    // thickness of upright strokes
    double strokeY = 1;    // of level strokes
    double width = 1;      // median width of the tall standing glyphs
};

SetMetrics measure(const std::vector<const Shape*>& shapes)
{
    SetMetrics m;
    std::map<int, int> bottoms;
    for (const Shape* s : shapes) {
        if (!s->blank)
            ++bottoms[static_cast<int>(std::lround(s->baseline - s->bottom))];
    }
    if (bottoms.empty())
        return m;
    m.ground = modeOf(bottoms);
    std::vector<double> heights;
    std::vector<const Shape*> standing;
    double tallest = 0;
    for (const Shape* s : shapes) {
        if (s->blank)
            continue;
        const double bottom = s->baseline - s->bottom;
        const double height = s->baseline - s->top - m.ground;
        tallest = std::max(tallest, height);
        if (std::abs(bottom - m.ground) <= 0.6 + 0.03 * tallest) {
            heights.push_back(height);
            standing.push_back(s);
        }
    }
    std::vector<double> sorted = heights;
    std::sort(sorted.begin(), sorted.end());
    const double p90 = sorted.empty() ? 1 : sorted[sorted.size() * 9 / 10];
    std::vector<double> tall, small, widths;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (heights[i] >= 0.8 * p90) {
            tall.push_back(heights[i]);
        }
    }
    m.capHeight = std::max(1.0, median(tall));
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (heights[i] >= 0.45 * m.capHeight && heights[i] <= 0.85 * m.capHeight)
            small.push_back(heights[i]);
        if (heights[i] >= 0.8 * m.capHeight)
            widths.push_back(standing[i]->right - standing[i]->left);
    }
    if (small.size() >= 3 && small.size() * 12 >= heights.size())
        m.xHeight = median(small);
    m.width = std::max(1.0, median(widths));
    std::map<int, int> across, down;
    for (const Shape* s : shapes) {
        for (int y = 0; y < s->height; ++y) {
            int run = 0;
            for (int x = 0; x <= s->width; ++x) {
                if (x < s->width && s->at(x, y) >= 0.5f) {
                    ++run;
                } else if (run) {
                    ++across[run];
                    run = 0;
                }
            }
        }
        for (int x = 0; x < s->width; ++x) {
            int run = 0;
            for (int y = 0; y <= s->height; ++y) {
                if (y < s->height && s->at(x, y) >= 0.5f) {
                    ++run;
                } else if (run) {
                    ++down[run];
                    run = 0;
                }
            }
        }
    }
    if (!across.empty())
        m.strokeX = modeOf(across);
    if (!down.empty())
        m.strokeY = modeOf(down);
    return m;
}

// Height above the baseline in a set's own units to rows above the grid's baseline, piecewise so
// that the set's x-height and capital height land on the grid's.
struct VerticalMap {
    double cap = 1;
    double x = 0;        // the set's x-height; 0 maps linearly by the capital height
    double gridX = 0;    // where the x-height goes on the grid

    [[nodiscard]] double toSet(double v) const
    {
        if (v < 0 || x <= 0)
            return v * cap / kGridCap;
        if (v <= gridX)
            return v * x / gridX;
        return x + (v - gridX) * (cap - x) / (kGridCap - gridX);
    }
};

// The picture drawn on the grid, its ink centred across.
void drawOnGrid(const Shape& shape, double ground, const VerticalMap& map, double scaleX, float* out, int stride,
                int offsetX, int offsetY)
{
    const double cx = (shape.left + shape.right) / 2;
    const float weight = 1.f / (kSub * kSub);
    for (int gy = 0; gy < kGridH; ++gy) {
        std::array<int, kSub> rows{};
        for (int b = 0; b < kSub; ++b) {
            const double Y = gy + (b + 0.5) / kSub;
            const double u = map.toSet(kGridBase - Y);
            rows[static_cast<std::size_t>(b)] = static_cast<int>(std::floor(shape.baseline - ground - u));
        }
        for (int gx = 0; gx < kGridW; ++gx) {
            float sum = 0;
            for (int a = 0; a < kSub; ++a) {
                const double X = gx + (a + 0.5) / kSub;
                const int x = static_cast<int>(std::floor(cx + (X - kGridW / 2.0) / scaleX));
                for (int b = 0; b < kSub; ++b)
                    sum += shape.at(x, rows[static_cast<std::size_t>(b)]);
            }
            out[(gy + offsetY) * stride + gx + offsetX] = sum * weight;
        }
    }
}

void blur(float* image, int width, int height)
{
    std::vector<float> copy(image, image + width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto at = [&](int xx) { return xx < 0 || xx >= width ? 0.f : copy[static_cast<std::size_t>(y * width + xx)]; };
            image[y * width + x] = 0.25f * at(x - 1) + 0.5f * at(x) + 0.25f * at(x + 1);
        }
    }
    copy.assign(image, image + width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto at = [&](int yy) { return yy < 0 || yy >= height ? 0.f : copy[static_cast<std::size_t>(yy * width + x)]; };
            image[y * width + x] = 0.25f * at(y - 1) + 0.5f * at(y) + 0.25f * at(y + 1);
        }
    }
}

// Zero mean, unit length: the dot product of two is their correlation.
void normalize(float* v)
{
    const float mean = std::accumulate(v, v + kGridSize, 0.f) / kGridSize;
    float norm = 0;
    for (int i = 0; i < kGridSize; ++i) {
        v[i] -= mean;
        norm += v[i] * v[i];
    }
    const float scale = norm > 1e-9f ? 1.f / std::sqrt(norm) : 0.f;
    for (int i = 0; i < kGridSize; ++i)
        v[i] *= scale;
}

float dot(const float* a, const float* b)
{
    std::array<float, 8> acc{};
    for (int i = 0; i < kGridSize; i += 8) {
        for (int j = 0; j < 8; ++j)
            acc[static_cast<std::size_t>(j)] += a[i + j] * b[i + j];
    }
    return std::accumulate(acc.begin(), acc.end(), 0.f);
}

// A picture as the glyphs are compared with: normalized, on the grid.
std::vector<float> glyphVector(const Shape& shape, double ground, const VerticalMap& map, double scaleX)
{
    std::vector<float> v(kGridSize, 0.f);
    if (!shape.blank) {
        drawOnGrid(shape, ground, map, scaleX, v.data(), kGridW, 0, 0);
        blur(v.data(), kGridW, kGridH);
    }
    normalize(v.data());
    return v;
}

// A reference as the glyphs are compared with: one normalized window for each shift.
std::vector<float> referenceVectors(const Shape& shape, double ground, const VerticalMap& map, double scaleX)
{
    std::vector<float> padded(kPadW * kPadH, 0.f);
    drawOnGrid(shape, ground, map, scaleX, padded.data(), kPadW, kShift, kShift);
    blur(padded.data(), kPadW, kPadH);
    std::vector<float> out(static_cast<std::size_t>(kShifts * kGridSize));
    int k = 0;
    for (int dy = 0; dy <= 2 * kShift; ++dy) {
        for (int dx = 0; dx <= 2 * kShift; ++dx, ++k) {
            float* window = out.data() + static_cast<std::ptrdiff_t>(k) * kGridSize;
            for (int y = 0; y < kGridH; ++y) {
                for (int x = 0; x < kGridW; ++x)
                    window[y * kGridW + x] = padded[static_cast<std::size_t>((y + dy) * kPadW + x + dx)];
            }
            normalize(window);
        }
    }
    return out;
}

float bestShift(const float* glyph, const std::vector<float>& reference)
{
    float best = -1.f;
    for (int k = 0; k < kShifts; ++k)
        best = std::max(best, dot(glyph, reference.data() + static_cast<std::ptrdiff_t>(k) * kGridSize));
    return best;
}

// Characters a game draws as another's mirror or turned picture.
struct Derived {
    char32_t from, to;
    bool mirror, flip;
};
constexpr Derived kDerived[] = {
    {U'b', U'd', true, false}, {U'd', U'b', true, false}, {U'p', U'q', true, false}, {U'q', U'p', true, false},
    {U'n', U'u', true, true},  {U'u', U'n', true, true},  {U'6', U'9', true, true},  {U'9', U'6', true, true},
    {U'M', U'W', false, true}, {U'W', U'M', false, true},
};

} // namespace

struct GlyphMatcher::State {
    const GlyphSheet* sheet = nullptr;
    std::vector<char32_t> characters;
    MatchOptions options;
    std::vector<Shape> glyphs;
    SetMetrics game;

    struct Family {
        std::string name;
        SetMetrics metrics;
        std::vector<Shape> shapes;          // per character; blank when the family lacks it
        std::vector<std::vector<float>> references;   // per character
    };
    std::vector<Family> families;

    [[nodiscard]] VerticalMap gameMap(const Family& family) const
    {
        const double xRatio = family.metrics.xHeight > 0 ? family.metrics.xHeight / family.metrics.capHeight : 0.68;
        return {game.capHeight, game.xHeight, kGridCap * xRatio};
    }
    [[nodiscard]] VerticalMap familyMap(const Family& family) const
    {
        const double xRatio = family.metrics.xHeight > 0 ? family.metrics.xHeight / family.metrics.capHeight : 0.68;
        return {family.metrics.capHeight, family.metrics.xHeight, kGridCap * xRatio};
    }
    [[nodiscard]] double familyScale(const Family& family) const { return kGridCap / family.metrics.capHeight; }
    // Across, the game's glyphs are stretched so that its tall glyphs are as wide as the family's.
    [[nodiscard]] double gameScale(const Family& family, double tune) const
    {
        const double natural = kGridCap / game.capHeight;
        const double fit = family.metrics.width * familyScale(family) / game.width;
        return std::clamp(fit, 0.6 * natural, 1.6 * natural) * tune;
    }
};

GlyphMatcher::GlyphMatcher(const GlyphSheet& sheet, std::vector<char32_t> characters, const MatchOptions& options,
                           std::string& error)
    : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.sheet = &sheet;
    s.characters = std::move(characters);
    s.options = options;
    for (int g = 0; g < sheet.count(); ++g)
        s.glyphs.push_back(glyphShape(sheet, g));
    std::vector<const Shape*> glyphPointers;
    for (const Shape& shape : s.glyphs)
        glyphPointers.push_back(&shape);
    s.game = measure(glyphPointers);

    std::vector<std::string> names = options.families.empty() ? defaultMatchFamilies() : options.families;
    if (options.families.empty()) {
        // Kana and kanji are in none of the Latin families: a family that draws them joins.
        for (const char* fallback : {"WenQuanYi Micro Hei", "Noto Sans CJK JP", "Droid Sans Fallback"}) {
            std::string unused;
            const auto font = FontFamily::open(fallback, unused);
            if (font && std::any_of(s.characters.begin(), s.characters.end(), [&](char32_t c) {
                    return c > 0x2E80 && font->hasChar(c);
                })) {
                names.emplace_back(fallback);
                break;
            }
        }
    }
    for (const std::string& name : names) {
        std::string familyError;
        const std::unique_ptr<FontFamily> font = FontFamily::open(name, familyError);
        if (!font) {
            error += (error.empty() ? "" : "; ") + familyError;
            continue;
        }
        State::Family family;
        family.name = name;
        // Once plain to measure its strokes, then with strokes as thick as the game's.
        auto renderAll = [&](double boldX, double boldY) {
            family.shapes.clear();
            for (const char32_t c : s.characters)
                family.shapes.push_back(font->hasChar(c) ? renderedShape(font->render(c, kRenderSize, boldX, boldY))
                                                         : Shape{});
            std::vector<const Shape*> pointers;
            for (const Shape& shape : family.shapes)
                pointers.push_back(&shape);
            family.metrics = measure(pointers);
        };
        renderAll(0, 0);
        if (family.metrics.capHeight <= 1)
            continue;
        const double familyX = s.familyScale(family);
        const double gameX = s.gameScale(family, 1.0);
        const double gameY = kGridCap / s.game.capHeight;
        const double wantX = s.game.strokeX * gameX / familyX;   // in the family's pixels
        const double wantY = s.game.strokeY * gameY / familyX;
        const double boldX = std::clamp(wantX - family.metrics.strokeX, -0.5 * family.metrics.strokeX, 4.0 * family.metrics.strokeX);
        const double boldY = std::clamp(wantY - family.metrics.strokeY, -0.5 * family.metrics.strokeY, 4.0 * family.metrics.strokeY);
        renderAll(boldX, boldY);
        for (const Shape& shape : family.shapes)
            family.references.push_back(shape.blank ? std::vector<float>{}
                                                    : referenceVectors(shape, family.metrics.ground, s.familyMap(family),
                                                                       s.familyScale(family)));
        s.families.push_back(std::move(family));
    }
}

GlyphMatcher::~GlyphMatcher() = default;

bool GlyphMatcher::empty() const
{
    return m_state->families.empty();
}

std::vector<std::string> GlyphMatcher::families() const
{
    std::vector<std::string> names;
    for (const auto& family : m_state->families)
        names.push_back(family.name);
    return names;
}

std::vector<GlyphGuess> GlyphMatcher::guess(const std::vector<ConfirmedGlyph>& confirmed) const
{
    const State& s = *m_state;
    const int glyphCount = static_cast<int>(s.glyphs.size());
    const int charCount = static_cast<int>(s.characters.size());
    std::map<char32_t, int> charIndex;
    for (int c = 0; c < charCount; ++c)
        charIndex.emplace(s.characters[static_cast<std::size_t>(c)], c);
    std::map<int, char32_t> confirmedOf;
    for (const ConfirmedGlyph& c : confirmed) {
        if (c.glyph >= 0 && c.glyph < glyphCount && !s.glyphs[static_cast<std::size_t>(c.glyph)].blank)
            confirmedOf[c.glyph] = c.character;
    }

    // score[g * charCount + c]: the best over the families, less each family's misfit.
    const auto cells = static_cast<std::size_t>(glyphCount) * static_cast<std::size_t>(charCount);
    std::vector<float> score(cells, -2.f);
    std::vector<int> source(cells, -1);
    const int familyCount = static_cast<int>(s.families.size());
    std::vector<std::vector<float>> familyScores(static_cast<std::size_t>(familyCount));
    std::vector<double> fit(static_cast<std::size_t>(familyCount), 0);

    for (int f = 0; f < familyCount; ++f) {
        const State::Family& family = s.families[static_cast<std::size_t>(f)];
        const VerticalMap map = s.gameMap(family);
        // Confirmed glyphs tell how much wider or narrower the game draws than this family.
        double tune = 1.0;
        std::vector<double> ratios;
        for (const auto& [g, ch] : confirmedOf) {
            const auto it = charIndex.find(ch);
            const Shape& glyph = s.glyphs[static_cast<std::size_t>(g)];
            if (it == charIndex.end() || family.shapes[static_cast<std::size_t>(it->second)].blank ||
                glyph.right - glyph.left < 3)
                continue;
            const Shape& rendered = family.shapes[static_cast<std::size_t>(it->second)];
            ratios.push_back((rendered.right - rendered.left) * s.familyScale(family) /
                             ((glyph.right - glyph.left) * s.gameScale(family, 1.0)));
        }
        if (ratios.size() >= 2)
            tune = std::clamp(median(ratios), 0.7, 1.4);
        const double scaleX = s.gameScale(family, tune);
        std::vector<float>& scores = familyScores[static_cast<std::size_t>(f)];
        scores.assign(cells, -2.f);
        for (int g = 0; g < glyphCount; ++g) {
            const Shape& glyph = s.glyphs[static_cast<std::size_t>(g)];
            if (glyph.blank)
                continue;
            const std::vector<float> v = glyphVector(glyph, s.game.ground, map, scaleX);
            for (int c = 0; c < charCount; ++c) {
                const std::vector<float>& reference = family.references[static_cast<std::size_t>(c)];
                if (!reference.empty())
                    scores[static_cast<std::size_t>(g * charCount + c)] = bestShift(v.data(), reference);
            }
        }
        // How well the family draws what the translator confirmed.
        int counted = 0;
        for (const auto& [g, ch] : confirmedOf) {
            const auto it = charIndex.find(ch);
            if (it == charIndex.end())
                continue;
            fit[static_cast<std::size_t>(f)] += std::max(-1.f, scores[static_cast<std::size_t>(g * charCount + it->second)]);
            ++counted;
        }
        if (counted)
            fit[static_cast<std::size_t>(f)] /= counted;
    }
    const double bestFit = confirmedOf.empty() ? 0 : *std::max_element(fit.begin(), fit.end());
    for (int f = 0; f < familyCount; ++f) {
        const float misfit = confirmedOf.empty() ? 0.f : static_cast<float>(bestFit - fit[static_cast<std::size_t>(f)]);
        const std::vector<float>& scores = familyScores[static_cast<std::size_t>(f)];
        for (std::size_t i = 0; i < cells; ++i) {
            if (scores[i] > -2.f && scores[i] - misfit > score[i]) {
                score[i] = scores[i] - misfit;
                source[i] = f;
            }
        }
    }

    // The game's own glyphs as references for the characters drawn as their mirror or turned.
    if (!confirmedOf.empty()) {
        const double natural = kGridCap / s.game.capHeight;
        const VerticalMap map{s.game.capHeight, s.game.xHeight, s.game.xHeight > 0 ? kGridCap * s.game.xHeight / s.game.capHeight : 0};
        std::vector<std::pair<int, std::vector<float>>> references;
        for (const auto& [g, ch] : confirmedOf) {
            for (const Derived& d : kDerived) {
                const auto it = charIndex.find(d.to);
                if (d.from == ch && it != charIndex.end())
                    references.emplace_back(it->second, referenceVectors(transformed(s.glyphs[static_cast<std::size_t>(g)], d.mirror, d.flip),
                                                                         s.game.ground, map, natural));
            }
        }
        if (!references.empty()) {
            for (int g = 0; g < glyphCount; ++g) {
                if (s.glyphs[static_cast<std::size_t>(g)].blank)
                    continue;
                const std::vector<float> v = glyphVector(s.glyphs[static_cast<std::size_t>(g)], s.game.ground, map, natural);
                for (const auto& [c, reference] : references) {
                    const std::size_t i = static_cast<std::size_t>(g * charCount + c);
                    const float value = bestShift(v.data(), reference);
                    if (value > score[i]) {
                        score[i] = value;
                        source[i] = familyCount;
                    }
                }
            }
        }
    }

    std::set<char32_t> taken;
    for (const auto& entry : confirmedOf)
        taken.insert(entry.second);
    auto samePicture = [&](int a, int b) {
        return std::equal(s.glyphs[static_cast<std::size_t>(a)].cover.begin(), s.glyphs[static_cast<std::size_t>(a)].cover.end(),
                          s.glyphs[static_cast<std::size_t>(b)].cover.begin());
    };

    std::vector<GlyphGuess> guesses(static_cast<std::size_t>(glyphCount));
    std::vector<std::vector<int>> ranked(static_cast<std::size_t>(glyphCount));
    for (int g = 0; g < glyphCount; ++g) {
        GlyphGuess& guess = guesses[static_cast<std::size_t>(g)];
        guess.glyph = g;
        guess.code = s.sheet->definition().codeOf(g);
        if (s.glyphs[static_cast<std::size_t>(g)].blank)
            continue;
        if (const auto it = confirmedOf.find(g); it != confirmedOf.end()) {
            guess.best.push_back({it->second, 1.0, "game"});
            continue;
        }
        // A confirmed character stays with its glyph, unless this glyph is the very same picture.
        std::optional<char32_t> twin;
        for (const auto& [other, ch] : confirmedOf) {
            if (samePicture(g, other))
                twin = ch;
        }
        if (twin)
            guess.best.push_back({*twin, 1.0, "game"});
        std::vector<int>& order = ranked[static_cast<std::size_t>(g)];
        for (int c = 0; c < charCount; ++c) {
            const auto ch = s.characters[static_cast<std::size_t>(c)];
            if (score[static_cast<std::size_t>(g * charCount + c)] > -2.f && !(s.options.eachCharacterOnce && taken.count(ch)))
                order.push_back(c);
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return score[static_cast<std::size_t>(g * charCount + a)] > score[static_cast<std::size_t>(g * charCount + b)];
        });
    }

    // Share the characters out: the surest pairs first; a glyph whose best character went to a surer
    // glyph takes its next one when that fits nearly as well. A character another glyph holds
    // surely then ranks lower among this glyph's proposals too.
    std::vector<int> owner(static_cast<std::size_t>(charCount), -1);
    std::vector<float> ownerScore(static_cast<std::size_t>(charCount), 0.f);
    if (s.options.eachCharacterOnce) {
        struct Pair {
            float score;
            int glyph, character;
        };
        std::vector<Pair> pairs;
        for (int g = 0; g < glyphCount; ++g) {
            const auto& order = ranked[static_cast<std::size_t>(g)];
            for (std::size_t k = 0; k < std::min<std::size_t>(order.size(), 5); ++k)
                pairs.push_back({score[static_cast<std::size_t>(g * charCount + order[k])], g, order[k]});
        }
        std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.score > b.score; });
        std::vector<bool> placed(static_cast<std::size_t>(glyphCount), false);
        for (const Pair& p : pairs) {
            const auto& order = ranked[static_cast<std::size_t>(p.glyph)];
            if (placed[static_cast<std::size_t>(p.glyph)] || owner[static_cast<std::size_t>(p.character)] >= 0)
                continue;
            const float top = score[static_cast<std::size_t>(p.glyph * charCount + order[0])];
            if (p.score < top - kShareMargin)
                continue;
            placed[static_cast<std::size_t>(p.glyph)] = true;
            owner[static_cast<std::size_t>(p.character)] = p.glyph;
            ownerScore[static_cast<std::size_t>(p.character)] = p.score;
        }
    }
    for (int g = 0; g < glyphCount; ++g) {
        GlyphGuess& guess = guesses[static_cast<std::size_t>(g)];
        std::vector<int> order = ranked[static_cast<std::size_t>(g)];
        std::vector<float> adjusted(static_cast<std::size_t>(charCount), 0.f);
        for (const int c : order) {
            const float value = score[static_cast<std::size_t>(g * charCount + c)];
            const int holder = owner[static_cast<std::size_t>(c)];
            const float lead = ownerScore[static_cast<std::size_t>(c)] - value;
            adjusted[static_cast<std::size_t>(c)] =
                holder >= 0 && holder != g ? value - kHeldPenalty - std::max(0.f, lead) : value;
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return adjusted[static_cast<std::size_t>(a)] > adjusted[static_cast<std::size_t>(b)];
        });
        for (const int c : order) {
            if (guess.best.size() >= 3)
                break;
            const std::size_t i = static_cast<std::size_t>(g * charCount + c);
            const int f = source[i];
            guess.best.push_back({s.characters[static_cast<std::size_t>(c)], std::clamp<double>(score[i], 0.0, 1.0),
                                  f >= 0 && f < familyCount ? s.families[static_cast<std::size_t>(f)].name : "game"});
        }
    }
    return guesses;
}

std::vector<char32_t> charactersOf(std::u16string_view text)
{
    std::vector<char32_t> out;
    std::set<char32_t> seen;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x3000 || c == 0xFEFF)
            continue;
        if (seen.insert(c).second)
            out.push_back(c);
    }
    return out;
}

std::u16string characterText(char32_t c)
{
    if (c < 0x10000)
        return std::u16string(1, static_cast<char16_t>(c));
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

std::vector<char32_t> latinLettersAndDigits()
{
    std::vector<char32_t> out;
    for (char32_t c = U'A'; c <= U'Z'; ++c)
        out.push_back(c);
    for (char32_t c = U'a'; c <= U'z'; ++c)
        out.push_back(c);
    for (char32_t c = U'0'; c <= U'9'; ++c)
        out.push_back(c);
    return out;
}

} // namespace tabrix
