#include "document/table_dialect.h"

#include "document/hex.h"

namespace tabrix {

namespace {

struct DialectNames {
    TableDialect dialect;
    std::string_view name;
    std::u16string_view title;
};

constexpr std::array<DialectNames, kTableDialects.size()> kNames = {{
    {TableDialect::Lexmora, "lexmora", u"Lexmora"},
    {TableDialect::TableLib, "tablelib", u"TableLib and Atlas"},
    {TableDialect::Abcde, "abcde", u"abcde"},
    {TableDialect::HexEditor, "hexeditor", u"Classic Hex Editor"},
    {TableDialect::Armips, "armips", u"armips"},
}};

} // namespace

std::string_view dialectName(TableDialect dialect)
{
    return kNames[static_cast<std::size_t>(dialect)].name;
}

std::u16string_view dialectTitle(TableDialect dialect)
{
    return kNames[static_cast<std::size_t>(dialect)].title;
}

std::optional<TableDialect> dialectNamed(std::string_view name)
{
    for (const DialectNames& names : kNames) {
        if (names.name == name)
            return names.dialect;
    }
    return std::nullopt;
}

} // namespace tabrix

namespace tabrix {

namespace {

bool isHex(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F') || (ch >= u'a' && ch <= u'f');
}

std::u16string upperHex(std::u16string_view digits)
{
    std::u16string upper(digits);
    for (char16_t& ch : upper) {
        if (ch >= u'a' && ch <= u'f')
            ch = static_cast<char16_t>(ch - u'a' + u'A');
    }
    return upper;
}

std::size_t hexRun(std::u16string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && isHex(text[end]))
        ++end;
    return end - from;
}

// A whole decimal number, perhaps negative ("-1"); none for anything else.
std::optional<int> number(std::u16string_view text)
{
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    std::size_t i = text[0] == u'-' ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i] - u'0');
    }
    return text[0] == u'-' ? -value : value;
}

DialectLine malformed(std::u16string problem)
{
    DialectLine line;
    line.meaning = LineMeaning::Malformed;
    line.problem = std::move(problem);
    return line;
}

DialectLine special(SpecialKind kind, std::u16string_view code)
{
    DialectLine line;
    line.meaning = LineMeaning::Special;
    line.special.kind = kind;
    line.special.code = upperHex(code);
    return line;
}

bool tableLibFamily(TableDialect dialect)
{
    return dialect == TableDialect::TableLib || dialect == TableDialect::Abcde;
}

// "<label>,N" or "[label],name": the label before the last comma, and a count or parameter names
// after it; no comma: a label alone.
void labelAndCount(std::u16string_view rest, std::u16string& label, int& count)
{
    const std::size_t comma = rest.rfind(u',');
    if (comma == std::u16string_view::npos) {
        label = rest;
        count = 0;
        return;
    }
    label = rest.substr(0, comma);
    const std::u16string_view tail = rest.substr(comma + 1);
    if (const std::optional<int> n = number(tail)) {
        count = *n;
        return;
    }
    count = 1;   // a parameter named, not counted ("[area],id")
}

} // namespace

DialectLine readDialectLine(std::u16string_view line, TableDialect dialect)
{
    if (dialect == TableDialect::Lexmora)
        return {};
    if (line.empty() || line.find_first_not_of(u" \t") == std::u16string_view::npos) {
        DialectLine blank;
        blank.meaning = LineMeaning::Comment;
        return blank;
    }
    const char16_t first = line[0];
    if (line.starts_with(u"//") || first == u'#' || first == u';') {
        DialectLine comment;
        comment.meaning = tableLibFamily(dialect) || (dialect == TableDialect::Armips && first == u'/')
                        ? LineMeaning::Comment : LineMeaning::Foreign;
        return comment;
    }
    const std::size_t digits = hexRun(line, 1);
    const std::u16string_view code = line.substr(1, digits);
    const bool hasEquals = 1 + digits < line.size() && line[1 + digits] == u'=';
    const std::u16string_view rest = hasEquals ? line.substr(2 + digits) : std::u16string_view();
    // Only "=" or the end of the line may follow the code.
    const bool wellEnded = 1 + digits == line.size() || hasEquals;
    const bool odd = digits % 2 != 0;

    switch (first) {
    case u'/': {
        if (digits == 0 && (dialect == TableDialect::TableLib || dialect == TableDialect::Abcde)) {
            const std::u16string_view text = line.substr(line.size() > 1 && line[1] == u'=' ? 2 : 1);
            if (text.empty())
                return malformed(u"an end token needs a code or a text after \"/\"");
            DialectLine end = special(SpecialKind::End, u"");
            end.special.text = text;   // "/text": an end token with no bytes
            return end;
        }
        if (!wellEnded || digits == 0)
            return malformed(u"an end token needs a hexadecimal code after \"/\"");
        if (odd)
            return malformed(u"the code has an odd number of digits");
        if (!tableLibFamily(dialect) && !rest.empty())
            return malformed(u"an end token of this dialect has no text");
        DialectLine end = special(SpecialKind::End, code);
        end.special.text = rest;
        return end;
    }
    case u'*': {
        if (dialect == TableDialect::Armips)
            return {};
        if (!wellEnded || digits == 0)
            return malformed(u"a line break needs a hexadecimal code after \"*\"");
        if (odd)
            return malformed(u"the code has an odd number of digits");
        if (!tableLibFamily(dialect) && !rest.empty())
            return malformed(u"a line break of this dialect has no text");
        DialectLine lineBreak = special(SpecialKind::LineBreak, code);
        lineBreak.special.text = rest;
        return lineBreak;
    }
    case u'$': {
        if (dialect != TableDialect::TableLib && dialect != TableDialect::HexEditor)
            return {};
        if (!hasEquals || digits == 0)
            return malformed(u"a control code is written $XX=<label>,N");
        if (odd)
            return malformed(u"the code has an odd number of digits");
        DialectLine control = special(SpecialKind::Control, code);
        if (const std::optional<int> count = number(rest)) {
            control.special.parameters = *count;   // "$F0=2": parameters, no label
        } else if (dialect == TableDialect::HexEditor) {
            return malformed(u"a control code of this dialect is written $XX=N");
        } else {
            labelAndCount(rest, control.special.text, control.special.parameters);
        }
        if (control.special.parameters < 0)
            return malformed(u"a control code cannot take a negative number of parameters");
        return control;
    }
    case u'!': {
        if (dialect == TableDialect::HexEditor && digits == 2 && !hasEquals && wellEnded) {
            DialectLine mark;
            mark.meaning = LineMeaning::Mark;   // a dakuten mark
            return mark;
        }
        if (dialect != TableDialect::TableLib && dialect != TableDialect::Abcde)
            return {};
        if (!hasEquals || digits == 0)
            return malformed(u"a code is missing after \"!\"");
        if (odd)
            return malformed(u"the code has an odd number of digits");
        if (dialect == TableDialect::Abcde && rest.starts_with(u",<@")) {
            // ",<@id>:N": a switch to table id for N characters
            const std::size_t close = rest.find(u">:");
            const std::optional<int> count =
                close == std::u16string_view::npos ? std::nullopt : number(rest.substr(close + 2));
            if (!count)
                return malformed(u"a table switch is written !XX=,<@id>:N");
            DialectLine change = special(SpecialKind::Switch, code);
            change.special.target = rest.substr(3, close - 3);
            change.special.parameters = *count;
            return change;
        }
        if (dialect == TableDialect::Abcde) {
            DialectLine control = special(SpecialKind::Control, code);
            if (const std::optional<int> count = number(rest))
                control.special.parameters = *count;   // "!F0=2": parameters, no label
            else
                labelAndCount(rest, control.special.text, control.special.parameters);
            if (control.special.parameters < 0)
                return malformed(u"a control code cannot take a negative number of parameters");
            return control;
        }
        std::u16string target;
        int count = 0;
        labelAndCount(rest, target, count);
        if (rest.rfind(u',') == std::u16string_view::npos || !number(rest.substr(rest.rfind(u',') + 1)))
            return malformed(u"a table switch is written !XX=[id],N");
        if (target.size() >= 2 && target.front() == u'[' && target.back() == u']')
            target = target.substr(1, target.size() - 2);
        if (target.empty() || count < kSwitchUntilAgain)
            return malformed(u"a table switch needs a table id and a count of -1 or more");
        DialectLine change = special(SpecialKind::Switch, code);
        change.special.target = std::move(target);
        change.special.parameters = count;
        return change;
    }
    case u'@': {
        if (dialect == TableDialect::HexEditor && digits == 2 && wellEnded && !hasEquals) {
            DialectLine mark;
            mark.meaning = LineMeaning::Mark;   // a handakuten mark
            return mark;
        }
        if (dialect != TableDialect::TableLib && dialect != TableDialect::Abcde)
            return {};
        const std::u16string_view id = line.substr(1);
        if (id.empty() || id.find_first_of(u" \t=") != std::u16string_view::npos)
            return {};
        DialectLine table;
        table.meaning = LineMeaning::TableId;
        table.tableId = id;
        return table;
    }
    default:
        return {};
    }
}

TableDialect detectDialect(const LineList& lines)
{
    // Votes of the syntax only one family writes; the shared forms (/XX, *XX) say "not Lexmora".
    std::size_t tableLib = 0;
    std::size_t abcde = 0;
    std::size_t hexEditor = 0;
    std::size_t shared = 0;
    std::size_t lexmora = 0;   // the section mark and code list lines
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string_view line = lines[i];
        // An entry mostly ends in a character that no code list line does: it is told at once.
        const bool mayBeCodeList = !line.empty() && (line.back() == u' ' || isUpperHexDigit(line.back()));
        if ((mayBeCodeList && IsCodeListLine(line)) || line == u"ends" || line == u"ENDS" || line == u"Ends") {
            ++lexmora;
            continue;
        }
        if (line.size() < 2)
            continue;
        // Only these first characters vote: the run of digits after them is read for them alone.
        const char16_t first = line[0];
        if (first != u'/' && first != u'*' && first != u'$' && first != u'!' && first != u'@')
            continue;
        const std::size_t digits = hexRun(line, 1);
        const bool equals = 1 + digits < line.size() && line[1 + digits] == u'=';
        const std::u16string_view rest = equals ? line.substr(2 + digits) : std::u16string_view();
        switch (first) {
        case u'/':
        case u'*':
            shared += digits > 0 && digits % 2 == 0 && (equals || 1 + digits == line.size());
            break;
        case u'$':
            if (digits > 0 && equals)
                (number(rest) ? hexEditor : tableLib) += 1;
            break;
        case u'!':
            if (digits == 2 && !equals && line.size() == 3)
                ++hexEditor;
            else if (digits > 0 && equals && (rest.starts_with(u"<") || rest.starts_with(u",<@")))
                ++abcde;
            else if (digits > 0 && equals)
                ++tableLib;
            break;
        case u'@':
            if (digits == 2 && line.size() == 3)
                ++hexEditor;
            else if (line.find_first_of(u" \t=") == std::u16string_view::npos)
                ++tableLib;
            break;
        default:
            break;
        }
    }
    // A file of Lexmora's own lists is Lexmora's, though another tool's line stands among them.
    if (lexmora >= tableLib + abcde + hexEditor + shared)
        return TableDialect::Lexmora;
    if (abcde > tableLib && abcde >= hexEditor)
        return TableDialect::Abcde;
    if (hexEditor > tableLib && hexEditor > abcde)
        return TableDialect::HexEditor;
    if (tableLib + abcde + hexEditor + shared > 0)
        return TableDialect::TableLib;
    return TableDialect::Lexmora;
}

std::optional<std::u16string> spellSpecial(const SpecialCode& code, TableDialect dialect, std::u16string* lost)
{
    const auto cannot = [&](std::u16string_view what) -> std::optional<std::u16string> {
        if (lost != nullptr)
            *lost = what;
        return std::nullopt;
    };
    const auto withText = [](std::u16string line, std::u16string_view text) {
        if (!text.empty())
            line.append(u"=").append(text);
        return line;
    };
    const bool family = dialect == TableDialect::TableLib || dialect == TableDialect::Abcde;
    const std::u16string count = [&] {
        const std::string digits = std::to_string(code.parameters);
        return std::u16string(digits.begin(), digits.end());
    }();
    switch (code.kind) {
    case SpecialKind::End:
        if (dialect == TableDialect::Lexmora)
            return cannot(u"an end token is a line of the Lexmora Codes tab's terminators");
        if (code.code.empty()) {
            if (!family || code.text.empty())
                return cannot(u"an end token without a code");
            // "/=" where the text itself would read as a code or a comment.
            const char16_t first = code.text.front();
            const bool guarded = isHex(first) || first == u'=' || first == u'/';
            return (guarded ? u"/=" : u"/") + code.text;
        }
        if (!family && !code.text.empty())
            return cannot(u"the text of an end token");
        return withText(u"/" + code.code, code.text);
    case SpecialKind::LineBreak:
        if (dialect == TableDialect::Lexmora || dialect == TableDialect::Armips)
            return cannot(u"a line break code of this kind");
        if (!family && !code.text.empty())
            return cannot(u"the text of a line break");
        return withText(u"*" + code.code, code.text);
    case SpecialKind::Control:
        if (dialect == TableDialect::HexEditor) {
            if (!code.text.empty())
                return cannot(u"the label of a control code");
            return u"$" + code.code + u"=" + count;
        }
        if (!family)
            return cannot(u"a control code");
        if (dialect == TableDialect::Abcde && code.text.starts_with(u",<@"))
            return cannot(u"a label that reads as a table switch");
        if (code.text.empty())
            return (dialect == TableDialect::Abcde ? u"!" : u"$") + code.code + u"=" + count;
        return (dialect == TableDialect::Abcde ? u"!" : u"$") + code.code + u"=" + code.text + u"," + count;
    case SpecialKind::Switch:
        if (code.target.empty() || code.target.find(u">:") != std::u16string::npos)
            return cannot(u"the table a switch names");
        if (dialect == TableDialect::TableLib)
            return u"!" + code.code + u"=[" + code.target + u"]," + count;
        if (dialect == TableDialect::Abcde)
            return u"!" + code.code + u"=,<@" + code.target + u">:" + count;
        return cannot(u"a table switch");
    }
    return cannot(u"this code");
}

} // namespace tabrix
