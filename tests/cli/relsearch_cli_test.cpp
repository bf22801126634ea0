// tabrix-cli relsearch and find, run as a user runs them.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_run.h"

#include <filesystem>

namespace tabrix::testing {
namespace {

namespace fs = std::filesystem;

class CliSearch : public CliFiles {
protected:
    void SetUp() override
    {
        CliFiles::SetUp();
        // Zero bytes hold no letter run; "Potion" with A at 0x80 and a at 0x9F at offset 3, "potion"
        // in 16-bit little-endian (a at 0x0140) at offset 13.
        std::string bytes(40, '\0');
        const std::string potion8 = "\x8F\xAD\xB2\xA7\xAD\xAC";
        bytes.replace(3, 6, potion8);
        const std::string potion16("\x4F\x01\x4E\x01\x53\x01\x48\x01\x4E\x01\x4D\x01", 12);
        bytes.replace(13, 12, potion16);
        data = write("game.bin", bytes);
    }
    fs::path data;
};

TEST_F(CliSearch, RelsearchPrintsTheHitsAndTheirStatus)
{
    CliResult r = runCli("relsearch --json " + q(data) + " Potion");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["hits"].size(), 1u);
    const nlohmann::json& hit = json["hits"][0];
    EXPECT_EQ(hit["offset"], 3);
    EXPECT_EQ(hit["width"], 8);
    EXPECT_EQ(hit["littleEndian"], false);
    EXPECT_EQ(hit["codes"], nlohmann::json::parse(R"({"P": "8F", "o": "AD", "t": "B2", "i": "A7", "n": "AC"})"));
    EXPECT_EQ(hit["bases"], nlohmann::json::parse(R"({"A-Z": "80", "a-z": "9F"})"));
    EXPECT_EQ(hit["preview"], "\xC2\xB7\xC2\xB7\xC2\xB7Potion\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7");

    // 16 bits without a byte order: both orders; the hit's codes as the data holds them.
    r = runCli("relsearch --width 16 --json " + q(data) + " potion");
    ASSERT_EQ(r.status, 0) << r.err;
    json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["hits"].size(), 1u);
    EXPECT_EQ(json["hits"][0]["offset"], 13);
    EXPECT_EQ(json["hits"][0]["littleEndian"], true);
    EXPECT_EQ(json["hits"][0]["codes"]["p"], "4F01");

    // A wildcard first letter lets little-endian values with one high byte read as big-endian
    // ones a byte earlier: both are hits.
    r = runCli("relsearch --width both " + q(data) + " '?otion'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1  0x00000003  8-bit  o=AD t=B2 i=A7 n=AC  bases a-z=9F  "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2  0x0000000C  16-bit BE  o=014E"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3  0x0000000D  16-bit LE  o=4E01"), std::string::npos) << r.out;

    r = runCli("relsearch --width 16 --big-endian " + q(data) + " potion");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
}

TEST_F(CliSearch, RelsearchRefusesBadArgumentsWithStatus2)
{
    const std::pair<std::string, std::string> cases[] = {
        {"relsearch " + q(data) + " ab", "at least three letters"},
        {"relsearch " + q(dir / "missing.bin") + " Potion", "cannot read"},
        {"relsearch --order " + q(dir / "missing.txt") + " " + q(data) + " Potion", "no order"},
        {"relsearch --width 32 " + q(data) + " Potion", "--width takes 8, 16 or both"},
        {"relsearch --little-endian " + q(data) + " Potion", "a byte order goes with --width 16"},
        {"relsearch " + q(data), "expected DATA and WORD"},
        {"relsearch --from 10 --to 5 " + q(data) + " Potion", "--to lies before --from"},
    };
    for (const auto& [arguments, message] : cases) {
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find(message), std::string::npos) << arguments << "\n" << r.err;
    }
}

TEST_F(CliSearch, RelsearchTakesTheShippedKanaOrders)
{
    // "たまご" in hiragana with small kana and voiced marks, あ at 0x10.
    const fs::path kana = write("kana.bin", std::string("\x00\x00\x2B\x4A\x20\x00", 6));
    CliResult r = runCli("relsearch --order hiragana-full --json " + q(kana) + " \xE3\x81\x9F\xE3\x81\xBE\xE3\x81\x94");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["hits"][0]["offset"], 2);
    r = runCli("relsearch --order hiragana --json " + q(kana) + " \xE3\x81\x9F\xE3\x81\xBE\xE3\x81\x94");
    EXPECT_EQ(r.status, 2);   // ご is not in the plain order
}

TEST_F(CliSearch, RelsearchFillsATableFromAHitAndKeepsOtherTexts)
{
    const fs::path in = write("in.tbl", "\xEF\xBB\xBF" "80=A\r\n81=X\r\n");
    const fs::path out = dir / "out.tbl";
    CliResult r = runCli("relsearch --fill " + q(in) + " " + q(out) + " --hit 1 " + q(data) + " Potion");
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("81: holds \"X\", the hit gives \"B\""), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));

    r = runCli("relsearch --fill " + q(in) + " " + q(out) + " --hit 1 --overwrite " + q(data) + " Potion");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string written = read(out);
    EXPECT_TRUE(written.starts_with("\xEF\xBB\xBF" "80=A\r\n81=B\r\n82=C\r\n")) << written;
    EXPECT_NE(written.find("9F=a\r\n"), std::string::npos);
    EXPECT_NE(written.find("B8=z\r\n"), std::string::npos);

    r = runCli("relsearch --width 16 --fill " + q(in) + " " + q(out) + " --hit 1 " + q(data) + " potion");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(read(out).find("4001=a\r\n"), std::string::npos) << read(out);

    r = runCli("relsearch --fill " + q(in) + " " + q(out) + " --hit 2 " + q(data) + " Potion");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no hit 2"), std::string::npos) << r.err;
    // A character the code page cannot hold stops the save, as fill does.
    r = runCli("relsearch --order hiragana-full --fill " + q(in) + " " + q(out) + " --hit 1 --codepage 1252 "
               + q(write("k.bin", std::string("\x2B\x4A\x20", 3))) + " \xE3\x81\x9F\xE3\x81\xBE\xE3\x81\x94");
    EXPECT_EQ(r.status, 3) << r.err;
}

TEST_F(CliSearch, FindPrintsWhereTheTableWritesTheText)
{
    const fs::path table = write("font.tbl", "74=t\r\n68=h\r\n65=e\r\nF5=th\r\n");
    const fs::path text = write("text.bin", std::string("\x00\xF5\x65\x00\x74\x68\x65", 7));
    CliResult r = runCli("find --table " + q(table) + " --json " + q(text) + " the");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out),
              nlohmann::json::parse(R"({"hits": [{"offset": 1, "bytes": "F565"}, {"offset": 4, "bytes": "746865"}]})"));
    r = runCli("find --table " + q(table) + " " + q(text) + " the");
    EXPECT_EQ(r.out, "0x00000001  F565\n0x00000004  746865\n");

    EXPECT_EQ(runCli("find --table " + q(table) + " " + q(text) + " he").status, 0);
    EXPECT_EQ(runCli("find --table " + q(table) + " " + q(text) + " eh").status, 1);
    r = runCli("find --table " + q(table) + " " + q(text) + " tax");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("U+0061 \"a\" has no code"), std::string::npos) << r.err;
    EXPECT_EQ(runCli("find " + q(text) + " the").status, 2);
}

} // namespace
} // namespace tabrix::testing
