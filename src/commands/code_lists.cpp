#include "commands/code_lists.h"

#include "commands/key_filters.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>

namespace tabrix {

namespace {

constexpr std::uint16_t kKeyEquals = 187;   // the key that carries "=" and "+"

} // namespace

std::uint16_t OtherMemoKeyDown(std::uint16_t keyCode, std::u16string_view line, int caretColumn)
{
    if (keyCode <= 32)
        return 0;
    const auto equals = line.find(u'=');
    // The caret may stand at most directly in front of the first "=".
    if (equals != std::u16string_view::npos && caretColumn > static_cast<int>(equals))
        return 0;
    return recordedKeyCode(keyCode);
}

char16_t OtherMemoKeyPress(std::uint16_t lastKeyCode, char16_t typed)
{
    if (typed < 32 || lastKeyCode == 0)
        return typed;
    if (lastKeyCode == kKeyEquals)
        return u'=';
    return FilterHexKey(lastKeyCode, typed);
}

void SortLinesIgnoringCase(std::vector<std::u16string>& lines)
{
    SortLinesIgnoringCase(lines, nullptr);
}

void SortLinesIgnoringCase(std::vector<std::u16string>& lines, const char* localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = localeName ? icu::Locale(localeName) : icu::Locale::getDefault();
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status))
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status = U_ZERO_ERROR));
    if (!collator) {
        std::stable_sort(lines.begin(), lines.end());
        return;
    }
    // Secondary strength: letter case makes no difference, accents still do.
    collator->setStrength(icu::Collator::SECONDARY);
    std::stable_sort(lines.begin(), lines.end(), [&collator](const std::u16string& a, const std::u16string& b) {
        UErrorCode compareStatus = U_ZERO_ERROR;
        return collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                                 compareStatus)
            == UCOL_LESS;
    });
}

} // namespace tabrix
