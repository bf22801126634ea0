#pragma once
// Characters drawn by an installed font family, found through fontconfig and rendered by FreeType,
// so that the command line can draw candidates without Qt.

#include <memory>
#include <string>
#include <vector>

namespace tabrix {

// A character's coverage, 0 to 255, with its place against the origin on the baseline: `left`
// pixels right of it, `top` pixels above it (rows go down).
struct RenderedChar {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<unsigned char> coverage;
    [[nodiscard]] bool empty() const { return width == 0 || height == 0; }
};

class FontFamily {
public:
    // The family's regular face. Nothing, with `error`, when fontconfig finds no face of that family
    // (it would otherwise hand back its default, silently another family).
    [[nodiscard]] static std::unique_ptr<FontFamily> open(const std::string& family, std::string& error);
    ~FontFamily();
    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] bool hasChar(char32_t c) const;
    // At `pixelSize` pixels an em, its strokes made `boldenX` pixels thicker across and `boldenY`
    // pixels thicker up and down (negative: thinner). Unhinted, so shapes keep their proportions.
    [[nodiscard]] RenderedChar render(char32_t c, int pixelSize, double boldenX = 0, double boldenY = 0) const;

private:
    struct Face;
    explicit FontFamily(std::unique_ptr<Face> face, std::string name);
    std::unique_ptr<Face> m_face;
    std::string m_name;
};

// The families matched against when none are named: a sans, a mono and a Courier-like serif mono,
// and a serif, those of them installed.
[[nodiscard]] std::vector<std::string> defaultMatchFamilies();

} // namespace tabrix
