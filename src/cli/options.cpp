#include "cli/options.h"

#include "text/codepage.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>

namespace tabrix::cli {

namespace {

// CLI11 takes "-x", "--", "--name=value" and names it does not know as options of its own; tabrix-cli
// takes every argument that is not an option's name as an operand or a value, and reports a wrong
// one in its own words, in the order the arguments come. So such an argument reaches CLI11 behind a
// NUL, which no command-line argument holds and which makes it an operand to CLI11.
constexpr char kMark = '\0';
// Passed after the arguments, as many as an option takes values: an option left without its values
// takes them, and its callback tells which option it was. Those no option takes are the last operands.
const std::string kEnd(1, kMark);

std::string marked(const std::string& arg)
{
    return arg.starts_with('-') || arg.starts_with(kMark) ? kMark + arg : arg;
}

std::string unmarked(const std::string& value)
{
    return value.starts_with(kMark) ? value.substr(1) : value;
}

// Where parse puts the declarations while declaredOptions asks for them.
thread_local std::vector<DeclaredOption>* t_declarations = nullptr;

bool isHelp(const std::string& arg)
{
    return arg == "--help" || arg == "-h";
}

} // namespace

CommandLine::CommandLine(const CommandHelp& help) : m_help(help), m_app(std::make_unique<CLI::App>())
{
    m_app->set_help_flag();
    m_app->add_option("operands")->expected(0, -1)->allow_extra_args();
    m_operand = [this](const std::string& arg) { throw unexpected(arg); };
}

CommandLine::~CommandLine() = default;

void CommandLine::flag(std::string_view name, std::string_view help, std::function<void()> take)
{
    m_app->add_flag_function(std::string(name), [take = std::move(take)](std::int64_t) { take(); }, std::string(help))
        ->trigger_on_parse();
}

void CommandLine::flag(std::string_view name, std::string_view help, bool& set)
{
    flag(name, help, [&set] { set = true; });
}

void CommandLine::option(std::string_view name, std::string_view value, std::string_view help, Take take,
                         ArgumentError missing)
{
    addOption(name, value, help, 1, [take = std::move(take)](const Args& values) { take(values[0]); }, std::move(missing));
}

void CommandLine::option(std::string_view name, std::string_view value, std::string_view help, std::string& into)
{
    option(name, value, help, [&into](const std::string& text) { into = text; });
}

void CommandLine::option(std::string_view name, std::string_view value, std::string_view help,
                         std::optional<std::string>& into)
{
    option(name, value, help, [&into](const std::string& text) { into = text; });
}

void CommandLine::option(std::string_view name, std::string_view values, std::string_view help,
                         std::function<void(const std::string&, const std::string&)> take, ArgumentError missing)
{
    addOption(name, values, help, 2, [take = std::move(take)](const Args& given) { take(given[0], given[1]); },
              std::move(missing));
}

void CommandLine::addOption(std::string_view name, std::string_view values, std::string_view help, int count,
                            std::function<void(const Args&)> take, ArgumentError missing)
{
    if (missing.message.empty())
        missing = {"missing value after " + std::string(name), m_help.usageAfterErrors};
    m_mostValues = std::max(m_mostValues, count);
    const auto callback = [take = std::move(take), missing = std::move(missing), count](const CLI::results_t& given) {
        if (static_cast<int>(given.size()) != count || std::find(given.begin(), given.end(), kEnd) != given.end())
            throw missing;
        Args values;
        for (const std::string& value : given)
            values.push_back(unmarked(value));
        take(values);
        return true;
    };
    m_app->add_option(std::string(name), callback, std::string(help))
        ->type_size(count)
        ->type_name(std::string(values))
        ->trigger_on_parse();
}

void CommandLine::operands(std::vector<std::string>& list)
{
    m_operand = [this, &list](const std::string& arg) {
        if (arg.starts_with("--"))
            throw ArgumentError{"unknown option " + arg, m_help.usageAfterErrors};
        list.push_back(arg);
    };
}

void CommandLine::operand(std::string& one)
{
    m_operand = [this, &one](const std::string& arg) {
        if (arg.starts_with("--") || !one.empty())
            throw unexpected(arg);
        one = arg;
    };
}

ArgumentError CommandLine::unexpected(const std::string& arg) const
{
    return {"unexpected argument '" + arg + "'", m_help.usageAfterErrors};
}

std::optional<ArgumentError> CommandLine::takeOperands()
{
    try {
        for (const std::string& arg : m_app->get_option("operands")->results()) {
            if (arg == kEnd)
                break;
            m_operand(unmarked(arg));
        }
    } catch (const ArgumentError& error) {
        return error;
    }
    return std::nullopt;
}

std::optional<int> CommandLine::parse(const Args& args)
{
    if (t_declarations != nullptr) {
        *t_declarations = declared();
        return 0;
    }
    // Help wins over everything else on the line, even arguments that would be wrong.
    if (std::any_of(args.begin(), args.end(), isHelp)) {
        printHelp();
        return 0;
    }
    // CLI11 reads the arguments from the back of the list.
    std::vector<std::string> reversed(static_cast<std::size_t>(m_mostValues), kEnd);
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg)
        reversed.push_back(arg->starts_with("--") && m_app->get_option_no_throw(*arg) != nullptr ? *arg : marked(*arg));
    try {
        m_app->parse(reversed);
    } catch (const ArgumentError& error) {
        // The operands taken so far came before the option that failed.
        return fail(takeOperands().value_or(error));
    } catch (const CLI::Error& error) {
        // Not met with the arguments prepared as above; reported all the same, never thrown on.
        return fail(ArgumentError{error.what(), m_help.usageAfterErrors});
    }
    if (const std::optional<ArgumentError> error = takeOperands())
        return fail(*error);
    return std::nullopt;
}

int CommandLine::fail(const std::string& message) const
{
    return fail(ArgumentError{message});
}

int CommandLine::failWithUsage(const std::string& message) const
{
    return fail(ArgumentError{message, true});
}

int CommandLine::fail(const ArgumentError& error) const
{
    std::cerr << "tabrix-cli " << m_help.name << ": " << error.message << '\n';
    if (error.usage)
        std::cerr << usage() << '\n';   // a blank line after it, as always
    return 2;
}

std::string CommandLine::usage() const
{
    if (!m_help.usage.empty())
        return std::string(m_help.usage);
    const std::string first = "usage: tabrix-cli ";
    std::string text = first;
    for (const char c : m_help.synopsis) {
        text += c;
        if (c == '\n')
            text += std::string(first.size() + m_help.name.size() + 1, ' ');
    }
    return text + '\n';
}

std::vector<DeclaredOption> CommandLine::declared() const
{
    std::vector<DeclaredOption> options;
    for (const CLI::Option* option : m_app->get_options([](const CLI::Option* o) { return !o->get_positional(); })) {
        options.push_back({"--" + option->get_lnames().front(), option->get_type_name(), option->get_description(),
                           option->get_type_name().empty() ? 0 : option->get_type_size()});
    }
    options.push_back({"--help", {}, "print this help and exit", 0});
    return options;
}

void CommandLine::printHelp() const
{
    std::string synopsis(m_help.synopsis);
    std::replace(synopsis.begin(), synopsis.end(), '\n', ' ');
    std::cout << "usage: tabrix-cli " << synopsis << "\n\n" << m_help.summary << "\n\noptions:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const DeclaredOption& option : declared())
        rows.emplace_back(option.values.empty() ? option.name : option.name + ' ' + option.values, option.help);
    printColumns(std::cout, rows);
}

std::vector<DeclaredOption> declaredOptions(int (*run)(const Args&))
{
    std::vector<DeclaredOption> options;
    t_declarations = &options;
    run({});   // ends at its parse, before it reads anything
    t_declarations = nullptr;
    return options;
}

void printColumns(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& [name, text] : rows)
        out << "  " << name << std::string(width - name.size() + 2, ' ') << text << '\n';
}

bool parseCodePageArgument(const std::string& text, std::uint16_t& codePage)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text);
    if (value > 0xFFFF)
        return false;
    codePage = static_cast<std::uint16_t>(value);
    return true;
}

bool canConvert(std::uint16_t codePage)
{
    return IsValidCodePage(codePage) || codePage == kUtf16Le || codePage == kUtf16Be || codePage == kUtf32Le
        || codePage == kUtf32Be;
}

std::uint16_t convertibleCodePage(const std::string& value)
{
    std::uint16_t codePage = 0;
    if (!parseCodePageArgument(value, codePage) || !canConvert(codePage))
        throw ArgumentError{"unknown code page '" + value + "'"};
    return codePage;
}

std::optional<std::uint64_t> parseByteCount(const std::string& text)
{
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
    if (first == last || ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::uint64_t byteOffset(std::string_view option, const std::string& value)
{
    const std::optional<std::uint64_t> offset = parseByteCount(value);
    if (!offset)
        throw ArgumentError{std::string(option) + " takes a byte offset, not '" + value + "'"};
    return *offset;
}

} // namespace tabrix::cli
