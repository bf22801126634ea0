#include "commands/block_finder.h"

#include "commands/table_search.h"
#include "document/tab_commands.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace tabrix {

namespace {

constexpr std::u16string_view kStars = u"**";

char16_t upper(char16_t ch)
{
    return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
}

std::u16string_view trimmed(std::u16string_view text)
{
    const auto space = [](char16_t ch) { return ch == u' ' || ch == u'\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// `text` begins `caption`, letter case aside (captions of blocks are ASCII; a special tab's name
// is compared as typed, A to Z folded).
bool begins(std::u16string_view caption, std::u16string_view text)
{
    if (text.size() > caption.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upper(caption[i]) != upper(text[i]))
            return false;
    }
    return true;
}

// A caption's place in code order: (special, digit count, digits, inverted).
struct CaptionKey {
    bool special = false;
    std::size_t digits = 0;
    std::u16string text;   // the digits upper-cased, or a special tab's caption
    bool inverted = false;

    auto tied() const { return std::tie(special, digits, text, inverted); }
};

CaptionKey captionKey(std::u16string_view caption)
{
    CaptionKey key;
    const bool trailing = caption.size() >= 2 && caption.substr(caption.size() - 2) == kStars;
    const bool leading = !trailing && caption.size() >= 2 && caption.substr(0, 2) == kStars;
    if (!trailing && !leading) {
        key.special = true;
        key.text = std::u16string(caption);
        return key;
    }
    const std::u16string_view digits = trailing ? caption.substr(0, caption.size() - 2) : caption.substr(2);
    key.digits = digits.size();
    key.inverted = leading;
    for (char16_t ch : digits)
        key.text += upper(ch);
    return key;
}

} // namespace

bool captionBefore(std::u16string_view a, std::u16string_view b)
{
    return captionKey(a).tied() < captionKey(b).tied();
}

int findTabAsTyped(const TableModel& table, std::u16string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return -1;
    if (const int whole = findCaption(table, text); whole >= 0)
        return whole;
    if (const int withStars = findCaption(table, std::u16string(text) + std::u16string(kStars)); withStars >= 0)
        return withStars;
    int best = -1;
    for (int tab = 0; tab < table.tabCount(); ++tab) {
        const std::u16string& caption = table.tabCaption(tab);
        if (begins(caption, text) && (best < 0 || captionBefore(caption, table.tabCaption(best))))
            best = tab;
    }
    return best;
}

TypedTarget findTypedTarget(const TableModel& table, std::u16string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return {};
    if (const int whole = findCaption(table, text); whole >= 0)
        return {whole, -1};
    if (const int withStars = findCaption(table, std::u16string(text) + std::u16string(kStars)); withStars >= 0)
        return {withStars, -1};
    if (const CodeTarget code = FindCode(table, text); code.result == CodeLookup::Found)
        return {code.tab, code.cell};
    return {findTabAsTyped(table, text), -1};
}

std::vector<int> blockTabs(const TableModel& table, BlockOrder order)
{
    std::vector<int> tabs;
    tabs.reserve(static_cast<std::size_t>(table.tabCount()));
    for (int tab = 0; tab < table.tabCount(); ++tab) {
        if (table.isBlockTab(tab))
            tabs.push_back(tab);
    }
    if (order == BlockOrder::Code) {
        std::vector<CaptionKey> keys(static_cast<std::size_t>(table.tabCount()));
        for (int tab : tabs)
            keys[static_cast<std::size_t>(tab)] = captionKey(table.tabCaption(tab));
        std::stable_sort(tabs.begin(), tabs.end(), [&](int a, int b) {
            return keys[static_cast<std::size_t>(a)].tied() < keys[static_cast<std::size_t>(b)].tied();
        });
    }
    return tabs;
}

} // namespace tabrix
