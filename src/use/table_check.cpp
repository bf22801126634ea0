#include "use/table_check.h"

#include "document/hex.h"
#include "document/table_model.h"
#include "document/table_reader.h"
#include "use/table_codes.h"
#include "document/table_document.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tabrix {

const char* findingKindName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::IgnoredLine:
        return "ignored-line";
    case FindingKind::DuplicateCode:
        return "duplicate-code";
    case FindingKind::SharedText:
        return "shared-text";
    case FindingKind::PrefixCode:
        return "prefix-code";
    case FindingKind::ShadowedCode:
        return "shadowed-code";
    case FindingKind::ControlCharacter:
        return "control-character";
    case FindingKind::BadControlCode:
        return "bad-control-code";
    case FindingKind::LongCode:
        return "long-code";
    case FindingKind::MalformedLine:
        return "malformed-line";
    case FindingKind::WrongCodePage:
        return "wrong-code-page";
    case FindingKind::EmptyText:
        return "empty-text";
    case FindingKind::SpaceAtEdge:
        return "space-at-edge";
    case FindingKind::AmbiguousCodes:
        return "ambiguous-codes";
    }
    return "";
}

namespace {

std::u16string inQuotes(std::u16string_view text)
{
    std::u16string result = u"\"";
    result.append(text);
    result.push_back(u'"');
    return result;
}

std::u16string ascii(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::u16string codePointName(char32_t c)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string name = u"U+";
    const int digits = c > 0xFFFF ? 6 : 4;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        name.push_back(kDigits[(c >> shift) & 0xF]);
    return name;
}

// The reader's own verdict, so that what is reported as ignored is exactly what the reader ignores.
bool readerReads(std::u16string_view line, bool littleEndian)
{
    return ReaderTakesLine(line, littleEndian);
}

bool startsWithAny(std::u16string_view text, std::initializer_list<std::u16string_view> starts)
{
    return std::any_of(starts.begin(), starts.end(), [&](std::u16string_view s) { return text.starts_with(s); });
}

// Why the reader ignores a line that is neither empty nor read.
std::u16string ignoredReason(std::u16string_view line)
{
    std::u16string_view trimmed = line;
    while (!trimmed.empty() && (trimmed[0] == u' ' || trimmed[0] == u'\t'))
        trimmed.remove_prefix(1);
    if (startsWithAny(trimmed, {u"#", u"//", u";", u"--", u"/*", u"'"}))
        return u"it looks like a comment, which a table file cannot hold";
    if (startsWithAny(trimmed, {u"/", u"*", u"$", u"!", u"@", u"~"}))
        return u"it looks like a control-code line of another tool's syntax";
    const std::size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos) {
        const bool codeLike = std::all_of(line.begin(), line.end(),
                                          [](char16_t ch) { return ch == u' ' || hexDigitValue(ch) >= 0; });
        if (codeLike)
            return u"a line-break or terminator code is read only in upper-case letters";
        return u"it has no \"=\" and is not a line-break or terminator code";
    }
    if (eq == 0)
        return u"there is no code before \"=\"";
    for (const char16_t ch : line.substr(0, eq)) {
        if (hexDigitValue(ch) >= 0)
            continue;
        if (ch == u' ' || ch == u'\t')
            return u"the code before \"=\" holds a blank";
        return u"the code before \"=\" holds " + inQuotes(std::u16string_view(&ch, 1)) + u", which is not a hexadecimal digit";
    }
    if (eq % 2 != 0)
        return u"the code before \"=\" has an odd number of digits";
    return u"the reader does not take it as a table entry";
}

// What the check knows of the file a table came from.
struct FileLines {
    std::unordered_map<std::u16string, int> cellLine;   // code -> line of the entry that filled its cell
    std::vector<int> extraLines;                        // line of each Extra List line, 0 when not found
    std::vector<int> lineBreakLines;                    // line of each line of the "CRLF Codes" list
    std::vector<int> terminatorLines;                   // line of each line of the "String Terminators" list
};

void readFileLines(const TableModel& table, const TableFile& file, FileLines& where, std::vector<Finding>& findings)
{
    const bool littleEndian = table.options.littleEndian;
    const LineList& lines = file.lines;
    // Entries that did not fill a cell, in file order: the Extra List's lines come from them.
    std::vector<std::pair<std::u16string_view, int>> displaced;
    std::unordered_set<std::u16string> emptyOnly;   // codes whose cell only an empty entry defined so far
    where.cellLine.reserve(lines.size());
    bool afterEnds = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string_view line = lines[i];
        const int number = file.lineNumber(i);
        if (line.empty())
            continue;
        const bool codeList = IsCodeListLine(line);
        const std::size_t eq = line.find(u'=');
        if (afterEnds) {
            if (codeList) {
                where.terminatorLines.push_back(number);
            } else {
                findings.push_back({number, FindingKind::IgnoredLine, {}, std::u16string(line),
                                    u"Not read: after \"ends\" only terminator codes are read."});
            }
            continue;
        }
        if (eq == std::u16string_view::npos && codeList) {
            where.lineBreakLines.push_back(number);
            continue;
        }
        const auto codeEnd = line.begin() + static_cast<std::ptrdiff_t>(eq == std::u16string_view::npos ? 0 : eq);
        const bool entryShape = eq != std::u16string_view::npos && eq >= 2 && eq % 2 == 0
                             && std::all_of(line.begin(), codeEnd, [](char16_t ch) { return hexDigitValue(ch) >= 0; });
        // Upper-case codes are always read; only for the rest ask the reader (one scratch table).
        const bool read = entryShape
                       && (std::all_of(line.begin(), codeEnd, isUpperHexDigit) || readerReads(line, littleEndian));
        if (!read) {
            if (eq == std::u16string_view::npos && readerReads(line, littleEndian)) {
                afterEnds = true;   // the section mark
                continue;
            }
            if (table.Dialect != TableDialect::Lexmora) {
                // Other dialects read their own lines; what they cannot read is named by them.
                const DialectLine meaning = readDialectLine(line, table.Dialect);
                if (meaning.meaning == LineMeaning::Malformed) {
                    findings.push_back({number, FindingKind::MalformedLine, {}, std::u16string(line),
                                        u"Not read: " + meaning.problem + u"."});
                    continue;
                }
                if (meaning.meaning != LineMeaning::Foreign)
                    continue;
                findings.push_back({number, FindingKind::IgnoredLine, {}, std::u16string(line),
                                    u"Not read in the " + std::u16string(dialectTitle(table.Dialect)) + u" dialect."});
                continue;
            }
            findings.push_back({number, FindingKind::IgnoredLine, {}, std::u16string(line),
                                u"Not read: " + ignoredReason(line) + u"."});
            continue;
        }
        std::u16string code = upperHexLetters(line.substr(0, eq));
        const bool hasText = eq + 1 < line.size();
        const auto [cell, fresh] = where.cellLine.try_emplace(code, number);
        if (fresh) {
            if (!hasText)
                emptyOnly.insert(std::move(code));
        } else if (hasText && emptyOnly.erase(code) > 0) {
            cell->second = number;   // a text for the code of an empty entry takes its cell
        } else {
            displaced.emplace_back(line, number);
        }
    }

    std::size_t next = 0;
    for (const std::u16string_view extra : splitLines(table.OtherMemo())) {
        int number = 0;
        for (std::size_t k = next; k < displaced.size(); ++k) {
            if (displaced[k].first == extra) {
                number = displaced[k].second;
                next = k + 1;
                break;
            }
        }
        where.extraLines.push_back(number);
    }
}

int lineAt(const std::vector<int>& lines, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < lines.size() ? lines[static_cast<std::size_t>(index)] : 0;
}

class Checker {
public:
    Checker(const TableModel& table, const FileLines& where) : m_table(table), m_where(where) {}

    void run(std::vector<Finding>& findings)
    {
        m_codes = collectTableCodes(m_table);
        checkBlocks(findings);
        checkDuplicates(findings);
        checkControlLists(findings);
        checkSharedTexts(findings);
        checkPrefixes(findings);
        checkControlCharacters(findings);
        checkTextEdges(findings);
        checkUniqueDecoding(findings);
        checkCodePage(findings);
    }

private:
    int lineOf(const TableCode& code) const
    {
        if (code.cell < 0)
            return lineAt(m_where.extraLines, code.extraLine);
        const auto found = m_where.cellLine.find(codeHex(code.bytes));
        return found == m_where.cellLine.end() ? 0 : found->second;
    }

    Finding about(const TableCode& code, FindingKind kind, std::u16string message) const
    {
        return {lineOf(code), kind, codeHex(code.bytes), code.text, std::move(message), code.tab, code.cell};
    }

    // Blocks whose codes are too long to decode: their caption names more than three leading bytes.
    void checkBlocks(std::vector<Finding>& findings) const
    {
        BlockPrefix prefix;
        for (int t = 0; t < m_table.tabCount(); ++t) {
            if (!m_table.isBlockTab(t) || m_table.grid(m_table.GridOfTab(t)).isEmpty()
                || parseBlockCaption(m_table.tabCaption(t), prefix))
                continue;
            const std::u16string& caption = m_table.tabCaption(t);
            const TGrid& grid = m_table.grid(m_table.GridOfTab(t));
            int cell = 0;
            while (!grid.isDefined(cell))
                ++cell;
            // The code of the block's first cell, as the file writes it.
            const std::u16string code = blockCellCode(caption, cell);
            const auto line = m_where.cellLine.find(code);
            findings.push_back({line == m_where.cellLine.end() ? 0 : line->second, FindingKind::LongCode, code,
                                std::u16string(grid.cell(cell)),
                                u"The codes of block " + caption + u" are longer than "
                                    + ascii(std::to_string(kMaxCodeBytes))
                                    + u" bytes: decoding and encoding leave them out.",
                                t, cell});
        }
    }

    void checkDuplicates(std::vector<Finding>& findings) const
    {
        std::unordered_map<std::string, const TableCode*> byBytes;
        byBytes.reserve(m_codes.codes.size());
        for (const TableCode& code : m_codes.codes)
            byBytes.emplace(code.bytes, &code);
        const std::vector<std::u16string_view> lines = splitLines(m_table.OtherMemo());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t eq = lines[i].find(u'=');
            std::string bytes;
            if (eq == std::u16string_view::npos || !parseHexBytes(lines[i].substr(0, eq), bytes))
                continue;
            const auto first = byBytes.find(bytes);
            if (first == byBytes.end() || first->second->extraLine == static_cast<int>(i))
                continue;
            const TableCode& kept = *first->second;
            const std::u16string hex = codeHex(bytes);
            std::u16string message = u"Code " + hex + u" is defined twice";
            const int keptLine = lineOf(kept);
            if (keptLine > 0)
                message += u" (first on line " + ascii(std::to_string(keptLine)) + u")";
            message += u": the Extra List line " + inQuotes(lines[i]) + u" is not used; the code reads as "
                     + inQuotes(kept.text) + u".";
            findings.push_back({lineAt(m_where.extraLines, static_cast<int>(i)), FindingKind::DuplicateCode, hex,
                                std::u16string(lines[i].substr(eq + 1)), std::move(message), kept.tab, kept.cell});
        }
    }

    void checkControlList(std::u16string_view text, const std::vector<int>& lines, std::u16string_view listName,
                          std::vector<Finding>& findings) const
    {
        const std::vector<std::u16string_view> items = splitLines(text);
        std::string bytes;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].empty() || parseCodeListCode(items[i], bytes))
                continue;
            findings.push_back({lineAt(lines, static_cast<int>(i)), FindingKind::BadControlCode, {},
                                std::u16string(items[i]),
                                std::u16string(listName) + u" line " + inQuotes(items[i])
                                    + u" is not a code: it needs pairs of hexadecimal digits, at most "
                                    + ascii(std::to_string(kMaxCodeBytes)) + u" bytes.",
                                m_table.LexmoraTabIndex(), -1});
        }
    }

    void checkControlLists(std::vector<Finding>& findings) const
    {
        checkControlList(m_table.Memorazr(), m_where.lineBreakLines, u"The \"CRLF Codes\"", findings);
        checkControlList(m_table.Memookon(), m_where.terminatorLines, u"The \"String Terminators\"", findings);
    }

    void checkSharedTexts(std::vector<Finding>& findings) const
    {
        std::unordered_map<std::u16string_view, const TableCode*> firstOfText;
        firstOfText.reserve(m_codes.codes.size());
        for (const TableCode& code : m_codes.codes) {
            if (code.text.empty())
                continue;
            const auto [first, isNew] = firstOfText.emplace(code.text, &code);
            if (isNew)
                continue;
            findings.push_back(about(code, FindingKind::SharedText,
                                     u"Code " + codeHex(code.bytes) + u" holds " + inQuotes(code.text)
                                         + u", as code " + codeHex(first->second->bytes)
                                         + u" does: encoding writes " + codeHex(first->second->bytes) + u"."));
        }
    }

    void checkPrefixes(std::vector<Finding>& findings) const
    {
        // Every code with what reading it gives, to find the codes another code begins.
        enum class Role { Table, LineBreak, Terminator };
        struct Known {
            const TableCode* code;
            Role role;
        };
        std::unordered_map<std::string, Known> known;
        known.reserve(m_codes.codes.size() + m_codes.lineBreaks.size() + m_codes.terminators.size());
        for (const ControlCode& c : m_codes.terminators)
            known.emplace(c.bytes, Known{nullptr, Role::Terminator});
        for (const ControlCode& c : m_codes.lineBreaks)
            known.emplace(c.bytes, Known{nullptr, Role::LineBreak});
        for (const TableCode& code : m_codes.codes) {
            const auto [found, isNew] = known.emplace(code.bytes, Known{&code, Role::Table});
            if (isNew)
                continue;
            const bool terminator = found->second.role == Role::Terminator;
            findings.push_back(about(code, FindingKind::ShadowedCode,
                                     u"Code " + codeHex(code.bytes) + u" is also a "
                                         + (terminator ? u"string terminator" : u"line-break code")
                                         + u": decoding reads it as " + (terminator ? u"<END>" : u"a line break")
                                         + u", never as " + inQuotes(code.text) + u"."));
        }

        struct Longer {
            std::string first;
            int count = 0;
        };
        std::unordered_map<std::string, Longer> longerOf;
        auto visit = [&](const std::string& bytes) {
            for (std::size_t n = 1; n < bytes.size(); ++n) {
                const std::string head = bytes.substr(0, n);
                if (!known.contains(head))
                    continue;
                Longer& longer = longerOf[head];
                if (longer.count++ == 0)
                    longer.first = bytes;
            }
        };
        for (const ControlCode& c : m_codes.terminators)
            visit(c.bytes);
        for (const ControlCode& c : m_codes.lineBreaks)
            visit(c.bytes);
        for (const TableCode& code : m_codes.codes)
            visit(code.bytes);
        m_anyPrefix = !longerOf.empty();

        auto message = [&](const std::string& bytes, const Longer& longer) {
            std::u16string text = u"Code " + codeHex(bytes) + u" begins the longer code " + codeHex(longer.first);
            if (longer.count > 1)
                text += u" and " + ascii(std::to_string(longer.count - 1)) + u" more";
            return text + u": where the bytes go on as in " + codeHex(longer.first) + u", decoding reads "
                 + codeHex(longer.first) + u".";
        };
        for (const TableCode& code : m_codes.codes) {
            if (const auto found = longerOf.find(code.bytes); found != longerOf.end() && known.at(code.bytes).code == &code)
                findings.push_back(about(code, FindingKind::PrefixCode, message(code.bytes, found->second)));
        }
        auto controlFindings = [&](const std::vector<ControlCode>& codes, const std::vector<int>& lines) {
            for (const ControlCode& c : codes) {
                if (const auto found = longerOf.find(c.bytes); found != longerOf.end() && known.at(c.bytes).code == nullptr)
                    findings.push_back({lineAt(lines, c.listLine), FindingKind::PrefixCode, codeHex(c.bytes), {},
                                        message(c.bytes, found->second), m_table.LexmoraTabIndex(), -1});
            }
        };
        controlFindings(m_codes.terminators, m_where.terminatorLines);
        controlFindings(m_codes.lineBreaks, m_where.lineBreakLines);
    }

    void checkControlCharacters(std::vector<Finding>& findings) const
    {
        for (const TableCode& code : m_codes.codes) {
            for (std::size_t i = 0; i < code.text.size();) {
                UChar32 c = 0;
                U16_NEXT(code.text.data(), i, code.text.size(), c);
                if (u_charType(c) != U_CONTROL_CHAR)
                    continue;
                findings.push_back(about(code, FindingKind::ControlCharacter,
                                         u"The text of code " + codeHex(code.bytes) + u" holds the control character "
                                             + codePointName(static_cast<char32_t>(c)) + u"."));
                break;
            }
        }
    }

    // Texts a translator may not have meant: none at all, or a space at an end of a word.
    void checkTextEdges(std::vector<Finding>& findings) const
    {
        const auto isBlank = [](char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\x3000'; };
        for (const TableCode& code : m_codes.codes) {
            const std::u16string hex = codeHex(code.bytes);
            if (code.text.empty()) {
                findings.push_back(about(code, FindingKind::EmptyText,
                                         u"Code " + hex + u" has an empty text: decoding reads it as nothing, "
                                                          u"and encoding never writes it."));
                continue;
            }
            // A text of blanks only is the blank itself ("20= ").
            if (std::all_of(code.text.begin(), code.text.end(), isBlank))
                continue;
            const bool front = isBlank(code.text.front());
            const bool back = isBlank(code.text.back());
            if (!front && !back)
                continue;
            findings.push_back(about(code, FindingKind::SpaceAtEdge,
                                     u"The text of code " + hex + u", " + inQuotes(code.text) + u", "
                                         + (front && back ? u"begins and ends" : front ? u"begins" : u"ends")
                                         + u" with a space: encoding finds it only with that space."));
        }
    }

    // Whether every run of bytes reads as one run of codes only. Decoding takes the longest code
    // first; where two runs of codes give the same bytes, a text written with the one may read
    // back as the other. The classic test: follow the bytes one run has beyond the other until
    // they end together (ambiguous) or no code goes on (none from this start).
    void checkUniqueDecoding(std::vector<Finding>& findings) const
    {
        if (!m_anyPrefix)
            return;   // no code begins another: every run of bytes reads one way
        std::vector<std::string> codes;
        for (const TableCode& code : m_codes.codes)
            codes.push_back(code.bytes);
        for (const ControlCode& c : m_codes.lineBreaks)
            codes.push_back(c.bytes);
        for (const ControlCode& c : m_codes.terminators)
            codes.push_back(c.bytes);
        for (const SpecialTableCode& c : m_codes.specials)
            codes.push_back(c.bytes);
        std::erase_if(codes, [](const std::string& bytes) { return bytes.empty(); });
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        const std::unordered_set<std::string_view> isCode(codes.begin(), codes.end());
        std::size_t longest = 0;
        for (const std::string& c : codes)
            longest = std::max(longest, c.size());

        // A state: `longer` codes give the bytes of `shorter` codes and then `rest`.
        struct State {
            std::string rest;
            std::vector<std::string_view> longer, shorter;
        };
        std::vector<State> queue;
        std::unordered_set<std::string> seen;
        for (const std::string& code : codes) {
            for (std::size_t n = 1; n < code.size() && n <= longest; ++n) {
                const std::string_view head = std::string_view(code).substr(0, n);
                if (isCode.contains(head) && seen.insert(code.substr(n)).second)
                    queue.push_back({code.substr(n), {code}, {*isCode.find(head)}});
            }
        }
        constexpr std::size_t kMostStates = 100000;   // past this, the table is too tangled to tell
        for (std::size_t next = 0; next < queue.size() && next < kMostStates; ++next) {
            const State state = queue[next];
            const std::string& rest = state.rest;
            const auto follow = [&](std::string_view code, std::string nextRest, bool overtakes) {
                State after{std::move(nextRest), state.longer, state.shorter};
                after.shorter.push_back(code);
                if (overtakes)
                    std::swap(after.longer, after.shorter);
                if (after.rest.empty()) {
                    reportAmbiguity(after.longer, after.shorter, findings);
                    return true;
                }
                if (seen.insert(after.rest).second)
                    queue.push_back(std::move(after));
                return false;
            };
            // Codes that begin with the rest: the shorter run overtakes the longer.
            for (auto it = std::lower_bound(codes.begin(), codes.end(), rest);
                 it != codes.end() && it->starts_with(rest); ++it) {
                if (follow(*it, it->substr(rest.size()), true))
                    return;
            }
            // Codes the rest begins with: the shorter run catches up part of the way.
            for (std::size_t n = 1; n < rest.size() && n <= longest; ++n) {
                const auto found = isCode.find(std::string_view(rest).substr(0, n));
                if (found != isCode.end() && follow(*found, rest.substr(n), false))
                    return;
            }
        }
    }

    void reportAmbiguity(std::vector<std::string_view> one, std::vector<std::string_view> other,
                         std::vector<Finding>& findings) const
    {
        // The run decoding takes first: the one that starts with the longer code.
        if (one.front().size() < other.front().size())
            std::swap(one, other);
        const auto runOf = [](const std::vector<std::string_view>& codes) {
            std::u16string run;
            for (const std::string_view code : codes) {
                if (!run.empty())
                    run += u" + ";
                run += codeHex(std::string(code));
            }
            return run;
        };
        std::string bytes;
        for (const std::string_view code : one)
            bytes += code;
        std::u16string spaced;
        for (const char byte : bytes) {
            if (!spaced.empty())
                spaced += u' ';
            spaced += hexByte(static_cast<unsigned char>(byte));
        }
        findings.push_back({0, FindingKind::AmbiguousCodes, codeHex(std::string(one.front())), {},
                            u"The codes do not decode uniquely: the bytes " + spaced + u" are " + runOf(one)
                                + u" and also " + runOf(other)
                                + u"; decoding takes the longest code first, so a text written with the other "
                                  u"codes may not read back.",
                            -1, -1});
    }

    // Text read in a code page it was not written in shows as C1 controls, private-use characters
    // or U+FFFD among its letters; a tenth of the characters beyond ASCII is no accident.
    void checkCodePage(std::vector<Finding>& findings) const
    {
        std::size_t beyondAscii = 0;
        std::size_t suspect = 0;
        const TableCode* first = nullptr;
        for (const TableCode& code : m_codes.codes) {
            for (std::size_t i = 0; i < code.text.size();) {
                UChar32 c = 0;
                U16_NEXT(code.text.data(), i, code.text.size(), c);
                if (c < 0x80)
                    continue;
                ++beyondAscii;
                if ((c >= 0x80 && c <= 0x9F) || c == 0xFFFD || u_charType(c) == U_PRIVATE_USE_CHAR) {
                    ++suspect;
                    first = first != nullptr ? first : &code;
                }
            }
        }
        if (suspect < 3 || suspect * 10 < beyondAscii)
            return;
        Finding finding = about(*first, FindingKind::WrongCodePage,
                                u"The texts look decoded in the wrong code page: " + ascii(std::to_string(suspect)) + u" of "
                                    + ascii(std::to_string(beyondAscii))
                                    + u" characters beyond ASCII are control, private-use or replacement "
                                      u"characters, the first in code "
                                    + codeHex(first->bytes) + u". Open the table in its own code page.");
        findings.push_back(std::move(finding));
    }

    const TableModel& m_table;
    const FileLines& m_where;
    TableCodes m_codes;
    mutable bool m_anyPrefix = false;   // some code begins a longer one (found by checkPrefixes)
};

} // namespace

std::vector<Finding> checkTable(const TableModel& table, const TableFile* file)
{
    std::vector<Finding> findings;
    FileLines where;
    if (file != nullptr)
        readFileLines(table, *file, where, findings);
    Checker(table, where).run(findings);
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        if ((a.line == 0) != (b.line == 0))
            return a.line != 0;
        return a.line < b.line;
    });
    return findings;
}

} // namespace tabrix
