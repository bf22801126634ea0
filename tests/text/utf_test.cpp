#include "text/utf.h"

#include <unicode/ustring.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tabrix {
namespace {

// Long texts are converted piece by piece; every sequence, valid, cut short or stray, must come
// out as converting the whole text at once gives it, wherever the pieces end.
TEST(FromUtf8, ConvertsLongTextsAsOneConversionOfTheWholeWould)
{
    const std::string pieces[] = {"a", "\r\n", "\xD0\x96", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80", "\xBF\xBF\xBF\xBF",
                                  "\xE2\x82", "\xF0\x9F", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::string bytes;
        while (bytes.size() < 70'000)
            bytes += pieces[random() % std::size(pieces)];

        std::u16string whole(bytes.size(), u'\0');
        int32_t length = 0;
        int32_t substituted = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(whole.data(), static_cast<int32_t>(whole.size()), &length, bytes.data(),
                             static_cast<int32_t>(bytes.size()), 0xFFFD, &substituted, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        whole.resize(static_cast<std::size_t>(length));

        std::size_t invalid = 0;
        EXPECT_EQ(fromUtf8(bytes, &invalid), whole) << "round " << round;
        EXPECT_EQ(invalid, static_cast<std::size_t>(substituted)) << "round " << round;
    }
}

} // namespace
} // namespace tabrix
