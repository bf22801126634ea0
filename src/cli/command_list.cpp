#include "cli/commands.h"

namespace tabrix::cli {

namespace {

const Command kCommands[] = {
    {dump, &dumpHelp},
    {codepages, &codepagesHelp},
    {convert, &convertHelp},
    {decode, &decodeHelp},
    {encode, &encodeHelp},
    {compress, &compressHelp},
    {generate, &generateHelp},
    {check, &checkHelp},
    {fill, &fillHelp},
    {relsearch, &relsearchHelp},
    {find, &findHelp},
    {glyphs, &glyphsHelp},
    {guess, &guessHelp},
};

} // namespace

std::span<const Command> allCommands()
{
    return kCommands;
}

} // namespace tabrix::cli
