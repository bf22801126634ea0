#include "document/tab_commands.h"

#include "document/hex.h"
#include "document/tab_run.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <unordered_set>

namespace tabrix {

namespace {

TabCommandResult refuse(std::u16string_view format, std::vector<std::u16string> arguments = {})
{
    return {false, Message{std::u16string(format), std::move(arguments)}};
}

TabCommandResult tabExists(std::u16string caption)
{
    return refuse(kTabExistsMessage, {std::move(caption)});
}

TabCommandResult changed(TableModel& /*table*/)
{
    return {true, std::nullopt};
}

// Leading bytes typed into an edit: an even number of hexadecimal digits.
bool isByteDigits(std::u16string_view digits)
{
    return digits.size() % 2 == 0 && std::all_of(digits.begin(), digits.end(), isUpperHexDigit);
}

std::u16string foldCase(std::u16string_view text)
{
    std::u16string folded(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), text.data(),
                                   static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {   // folding may lengthen a text (ß to ss)
        folded.assign(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = u_strFoldCase(folded.data(), length, text.data(), static_cast<int32_t>(text.size()),
                               U_FOLD_CASE_DEFAULT, &status);
    }
    if (U_FAILURE(status))
        return std::u16string(text);
    folded.resize(static_cast<std::size_t>(length));
    return folded;
}

TabCommandResult addOneBlock(TableModel& table, std::u16string caption)
{
    if (findCaption(table, caption) != -1)
        return tabExists(std::move(caption));
    TabCommandResult result;
    if (!CheckTabLimit(table, 1, result.message))
        return result;
    table.AddGrid();
    table.AddTabCaption(std::move(caption));
    table.setCurrentTab(table.tabCount() - 1);
    return changed(table);
}

// Every prefix from p to q, both included, in walking order. Prefixes that exist already are
// reported; the others are appended as one batch.
TabCommandResult addRange(TableModel& table, std::u16string_view p, std::u16string_view q, bool invert)
{
    const HexValue first = ParseHex(p);
    const HexValue last = ParseHex(q);
    // More than 8 digits cannot be read as a 32-bit number: refused rather than read as 0.
    if (first.error || last.error)
        return refuse(kHexIncorrectMessage);
    const std::uint64_t count = (first.value < last.value ? std::uint64_t{last.value} - first.value
                                                          : std::uint64_t{first.value} - last.value) + 1;
    TabCommandResult result;
    if (!CheckTabLimit(table, count, result.message))
        return result;

    std::unordered_set<std::u16string> existing;
    existing.reserve(static_cast<std::size_t>(table.tabCount()));
    for (const std::u16string& caption : table.tabCaptions())
        existing.insert(foldCase(caption));

    TArrayOfWideString added;
    added.reserve(static_cast<std::size_t>(count));
    std::vector<std::u16string> found;
    const int width = static_cast<int>(p.size());
    for (std::uint32_t value = first.value;; value += first.value < last.value ? 1U : ~0U) {
        std::u16string digits = hexDigits(value, width);
        // A number longer than p (FF to 100) keeps whole bytes: 0100**, whose entries the
        // reader takes back, not 100**, whose entries it would drop.
        if (digits.size() % 2 != 0)
            digits.insert(digits.begin(), u'0');
        std::u16string caption = blockPrefix(digits, invert);
        if (existing.contains(foldCase(caption)))
            found.push_back(std::move(caption));
        else
            added.push_back(std::move(caption));
        if (value == last.value)
            break;
    }

    for (std::size_t i = 0; i < added.size(); ++i)
        table.AddGrid();
    table.AppendTabs(std::move(added));
    result = changed(table);
    if (found.size() == 1) {
        result.message = Message{kTabExistsMessage, {std::move(found.front())}};
    } else if (found.size() > 1) {
        std::u16string list;
        for (const std::u16string& caption : found) {
            if (!list.empty())
                list += u", ";
            list.append(u"\"").append(caption).append(u"\"");
        }
        result.message = Message{kTabsExistMessage, {std::move(list)}};
    }
    return result;
}

} // namespace

std::u16string Message::text() const
{
    std::u16string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && (format[i + 1] == u's' || format[i + 1] == u'd')) {
            if (next < arguments.size())
                result += arguments[next++];
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

std::u16string blockPrefix(std::u16string_view digits, bool invert)
{
    std::u16string caption;
    caption.reserve(digits.size() + 2);
    if (invert)
        caption.append(u"**").append(digits);
    else
        caption.append(digits).append(u"**");
    return caption;
}

bool sameCaption(std::u16string_view a, std::u16string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t order = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                           static_cast<int32_t>(b.size()), U_FOLD_CASE_DEFAULT, &status);
    return U_SUCCESS(status) ? order == 0 : a == b;
}

int findCaption(const TableModel& table, std::u16string_view caption)
{
    const TArrayOfWideString& captions = table.tabCaptions();
    for (std::size_t t = 0; t < captions.size(); ++t) {
        if (sameCaption(captions[t], caption))
            return static_cast<int>(t);
    }
    return -1;
}

bool CheckTabLimit(const TableModel& table, std::uint64_t adding, std::optional<Message>& refusal)
{
    if (static_cast<std::uint64_t>(table.tabCount()) + adding <= static_cast<std::uint64_t>(kMaxTabs))
        return true;
    refusal = Message{kTabLimitMessage, {u"32768"}};
    return false;
}

TabCommandResult AddTableBlocks(TableModel& table, const TabInput& input)
{
    const std::u16string a = asciiCase(input.first, true);
    const std::u16string b = asciiCase(input.second, true);
    if (a.empty() && b.empty())
        return addOneBlock(table, u"**");
    if (a.size() % 2 != 0 || b.size() % 2 != 0)
        return refuse(kHexIncorrectMessage);
    const std::u16string& p = a.empty() ? b : a;
    const std::u16string q = a.empty() ? std::u16string() : b;
    if (!q.empty() && p != q)
        return addRange(table, p, q, input.invert);
    if (!isByteDigits(p))
        return refuse(kHexIncorrectMessage);
    return addOneBlock(table, blockPrefix(p, input.invert));
}

namespace {

TabCommandResult addSpecialTab(TableModel& table, bool present, void (TableModel::*set)(bool, int),
                               const char16_t* caption)
{
    if (present)
        return tabExists(caption);
    (table.*set)(true, table.tabCount());
    table.setCurrentTab(table.tabCount() - 1);
    return changed(table);
}

} // namespace

TabCommandResult AddLexmoraCodes(TableModel& table)
{
    return addSpecialTab(table, table.LexmoraTabIndex() != -1, &TableModel::SetLexmoraTab, kLexmoraCaption);
}

TabCommandResult AddExtraList(TableModel& table)
{
    return addSpecialTab(table, table.ExtraListTabIndex() != -1, &TableModel::SetExtraListTab, kExtraListCaption);
}

TabCommandResult ChangeType(TableModel& table, const TabInput& input)
{
    const int tab = table.currentTab();
    if (!table.isBlockTab(tab))
        return {};
    const std::u16string a = asciiCase(input.first, true);
    const std::u16string b = asciiCase(input.second, true);
    std::u16string caption = u"**";
    if (!a.empty() || !b.empty()) {
        const std::u16string& p = a.empty() ? b : a;
        if (!isByteDigits(p))
            return refuse(kHexIncorrectMessage);
        caption = blockPrefix(p, input.invert);
    }
    if (findCaption(table, caption) != -1)
        return tabExists(std::move(caption));
    table.renameTab(tab, std::move(caption));
    return changed(table);
}

TabCommandResult DeleteActive(TableModel& table, TabRun* removed)
{
    if (table.tabCount() == 0)
        return {};
    TabRun run = takeTab(table, table.currentTab());
    if (removed != nullptr)
        *removed = std::move(run);
    return changed(table);
}

TabCommandResult DeleteAll(TableModel& table, TabRun* removed)
{
    if (table.tabCount() == 0)
        return {};
    TabRun run = takeAllTabs(table);
    if (removed != nullptr)
        *removed = std::move(run);
    return changed(table);
}

TabCommandResult DragTab(TableModel& table, int to)
{
    const int from = table.currentTab();
    if (from < 0 || to < 0 || to >= table.tabCount() || to == from)
        return {};
    table.moveTab(from, to);
    return changed(table);
}

} // namespace tabrix
