// tabrix-cli guess: which character each glyph of a game's font draws, and the table filled with
// the best guesses.

#include "cli/commands.h"
#include "cli/glyph_options.h"
#include "cli/table_io.h"
#include "commands/cell_fill.h"
#include "glyphs/glyph_fill.h"
#include "glyphs/glyph_match.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace tabrix::cli {

namespace {

std::string codeText(std::uint32_t code)
{
    std::array<char, 12> buffer{};
    std::snprintf(buffer.data(), buffer.size(), code > 0xFF ? "%04X" : "%02X", code);
    return buffer.data();
}

std::string charUtf8(char32_t c)
{
    return toUtf8(characterText(c));
}

// "80=A,81=B": codes the translator has confirmed.
bool parseConfirmed(const std::string& text, const GlyphSetDefinition& definition, std::vector<ConfirmedGlyph>& out,
                    std::string& error)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        // A confirmed comma is written "2C=,".
        if (end != std::string::npos && end > 0 && text[end - 1] == '=')
            end = text.find(',', end + 1);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        const auto code = equals == std::string::npos ? std::nullopt : parseCodeList(piece.substr(0, equals));
        const std::vector<char32_t> chars =
            equals == std::string::npos ? std::vector<char32_t>{} : charactersOf(fromUtf8(piece.substr(equals + 1)));
        if (!code || code->size() != 1 || chars.size() != 1) {
            error = "--confirm takes CODE=CHARACTER pairs such as 80=A,81=B, not '" + piece + "'";
            return false;
        }
        const std::optional<int> glyph = definition.glyphOf(code->front());
        if (!glyph) {
            error = "--confirm names code " + codeText(code->front()) + ", which no glyph has";
            return false;
        }
        out.push_back({*glyph, chars.front()});
        start = end + 1;
    }
    return true;
}

} // namespace

const CommandHelp guessHelp{
    "guess",
    "guess --data FILE --offset N --format NAME --size WxH [--order rows|columns]\n--first-code HEX [--count N] "
    "[--codes LIST] (--chars TEXT | --chars-file FILE)\n[--font FAMILY]... [--confirm CODE=CHAR,...] [--json]\n"
    "[--fill IN OUT [--codepage N] [--layout keep|rewrite] [--overwrite] [--force]]",
    "Guesses the character each glyph of a font in game data draws, and fills a table with the guesses.",
};

int guess(const Args& args)
{
    GlyphOptions options;
    std::optional<std::string> chars;
    std::optional<std::string> charsFile;
    std::vector<std::string> fonts;
    std::optional<std::string> confirmText;
    std::optional<std::pair<std::string, std::string>> fill;
    std::optional<std::uint16_t> codePage;
    bool json = false;
    bool overwrite = false;
    bool force = false;
    TableDocument document;
    TableOptions tableOptions;

    CommandLine line(guessHelp);
    declareGlyphOptions(line, options, true);
    line.option("--chars", "TEXT", "the characters the glyphs may be", chars);
    line.option("--chars-file", "FILE", "the characters of a text file", charsFile);
    line.option("--font", "FAMILY", "an installed font family to compare with (again for more; default: several)",
                [&](const std::string& value) { fonts.push_back(value); });
    line.option("--confirm", "CODE=CHAR,...", "glyphs known already; the game's own font then guides the rest",
                confirmText);
    line.flag("--json", "print {\"guesses\": [{\"code\", \"char\", \"score\", \"alternatives\"}]}", json);
    line.option(
        "--fill", "IN OUT", "write the best guesses into table IN and save OUT",
        [&](const std::string& in, const std::string& out) { fill = std::pair(in, out); }, {"--fill takes IN and OUT", true});
    line.option("--codepage", "N", "with --fill: write OUT in code page N (default: the one IN was read in)",
                [&](const std::string& value) { codePage = convertibleCodePage(value); });
    line.option("--layout", "keep|rewrite", "with --fill: keep IN's layout or write every line anew (default keep)",
                [&](const std::string& value) { setLayout(value, tableOptions); });
    line.flag("--overwrite", "with --fill: replace cells that hold other texts (otherwise they are listed, exit 4)",
              overwrite);
    line.flag("--force", "with --fill: write characters that code page N cannot hold as \"?\"", force);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (chars.has_value() == charsFile.has_value())
        return line.failWithUsage("give one of --chars and --chars-file");
    if (!fill && (codePage || overwrite || force))
        return line.failWithUsage("--codepage, --overwrite and --force go with --fill");
    int status = 0;
    const std::optional<GlyphSheet> sheet = readGlyphs(line, options, status, true);
    if (!sheet)
        return status;

    std::string error;
    std::u16string charText;
    if (chars) {
        charText = fromUtf8(*chars);
    } else if (!LoadFillString(*charsFile, 0, charText, &error)) {
        return line.fail(error);
    }
    const std::vector<char32_t> characters = charactersOf(charText);
    if (characters.empty())
        return line.fail("no characters to compare with");
    std::vector<ConfirmedGlyph> confirmed;
    if (confirmText && !parseConfirmed(*confirmText, options.definition, confirmed, error))
        return line.fail(error);

    MatchOptions matchOptions;
    matchOptions.families = fonts;
    const GlyphMatcher matcher(*sheet, characters, matchOptions, error);
    if (!error.empty()) {
        if (matcher.empty())
            return line.fail(error);
        std::cerr << "tabrix-cli guess: " << error << '\n';
    }
    const std::vector<GlyphGuess> guesses = matcher.guess(confirmed);

    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const GlyphGuess& guess : guesses) {
            if (guess.best.empty())
                continue;
            nlohmann::ordered_json alternatives = nlohmann::ordered_json::array();
            for (std::size_t i = 1; i < guess.best.size(); ++i)
                alternatives.push_back(charUtf8(guess.best[i].character));
            list.push_back({{"code", codeText(guess.code)},
                            {"char", charUtf8(guess.best[0].character)},
                            {"score", std::round(guess.best[0].score * 100) / 100},
                            {"alternatives", alternatives}});
        }
        std::cout << nlohmann::ordered_json{{"guesses", list}}.dump() << '\n';
    } else {
        for (const GlyphGuess& guess : guesses) {
            if (guess.best.empty())
                continue;
            std::ostringstream row;
            row << codeText(guess.code) << "  " << charUtf8(guess.best[0].character) << "  " << std::fixed
                << std::setprecision(2) << guess.best[0].score;
            for (std::size_t i = 1; i < guess.best.size(); ++i)
                row << "  " << charUtf8(guess.best[i].character) << ' ' << guess.best[i].score;
            std::cout << row.str() << '\n';
        }
    }

    if (fill) {
        document.setOptions(tableOptions);
        if (!readTable("guess", fill->first, {0, false, std::nullopt}, document, error))
            return line.fail(error);
        std::vector<GlyphChoice> choices;
        for (const GlyphGuess& guess : guesses) {
            if (!guess.best.empty())
                choices.push_back({guess.code, characterText(guess.best[0].character)});
        }
        const HitFillOutcome outcome = FillTableFromGlyphs(document, choices, overwrite);
        if (outcome.refusal)
            return line.fail(toUtf8(outcome.refusal->text()));
        if (!outcome.conflicts.empty() && !overwrite) {
            for (const FillConflict& conflict : outcome.conflicts)
                std::cerr << toUtf8(conflict.code) << ": holds \"" << toUtf8(conflict.has) << "\", the guess is \""
                          << toUtf8(conflict.wants) << "\"\n";
            std::cerr << "tabrix-cli guess: " << outcome.conflicts.size()
                      << (outcome.conflicts.size() == 1 ? " cell holds" : " cells hold")
                      << " another text; nothing written (--overwrite replaces them)\n";
            return 4;
        }
        return writeTable("guess", document, fill->second, codePage.value_or(document.readCodePage()), force);
    }
    return 0;
}

} // namespace tabrix::cli
