#pragma once
// Scripts for the compressor's tests and benchmarks, and the classic way of choosing pairs that the
// compressor must beat.
//
// englishText: a plain English-like text of any size, the same for a seed: common words at their usual
// frequencies (Zipf), sentences of 4 to 18 words, some dialogue, lines wrapped at 70 characters
// and paragraphs parted by a blank line. Scripts of games are such text; its letters, spaces and
// punctuation are all printable ASCII.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <random>
#include <map>
#include <string>
#include <vector>

namespace tabrix::testing {

inline std::u16string englishText(std::size_t characters, unsigned seed = 1865)
{
    static const char* const kWords[] = {
        "the", "of", "and", "to", "a", "in", "that", "it", "was", "he", "I", "his", "you", "with", "for", "had",
        "as", "her", "she", "is", "not", "at", "but", "on", "be", "said", "him", "they", "all", "have", "so",
        "by", "this", "me", "which", "my", "from", "were", "there", "one", "we", "would", "what", "no", "been",
        "when", "or", "if", "out", "them", "an", "could", "up", "into", "their", "do", "then", "now", "little",
        "very", "more", "will", "about", "some", "are", "like", "time", "down", "know", "did", "see", "man",
        "only", "over", "your", "again", "upon", "king", "before", "way", "great", "old", "who", "other",
        "think", "here", "thought", "such", "much", "must", "how", "well", "never", "after", "made", "come",
        "went", "looked", "long", "came", "back", "first", "door", "say", "two", "head", "through", "eyes",
        "house", "face", "nothing", "night", "away", "hand", "something", "day", "without", "being", "looking",
        "queen", "seemed", "last", "room", "mind", "still", "round", "good", "while", "might", "young", "under",
        "own", "things", "should", "felt", "found", "castle", "place", "heard", "quite", "turned", "voice",
        "every", "life", "once", "heart", "tell", "another", "just", "dragon", "knight", "sword", "river",
        "forest", "village", "bridge", "lighthouse", "keeper", "treasure", "journey", "shadow", "morning",
        "evening", "princess", "wizard", "mountain", "tower", "ancient", "silver", "golden", "stranger",
        "brother", "sister", "father", "mother", "friend", "enemy", "battle", "travel", "return", "remember",
        "answered", "whispered", "together", "nothing", "everything", "beneath", "beyond", "across", "against",
        "dark", "light", "stone", "water", "fire", "wind", "road", "gate", "garden", "letter", "story",
    };
    constexpr std::size_t kCount = sizeof kWords / sizeof kWords[0];
    std::vector<double> weights(kCount);
    for (std::size_t i = 0; i < kCount; ++i)
        weights[i] = 1.0 / std::pow(static_cast<double>(i + 1), 1.05);
    std::mt19937 random(seed);
    std::discrete_distribution<std::size_t> word(weights.begin(), weights.end());
    std::uniform_int_distribution<int> length(4, 18);
    std::uniform_int_distribution<int> roll(0, 99);

    std::u16string text;
    std::size_t lineLength = 0;
    const auto put = [&](const std::string& piece) {
        if (lineLength > 0 && lineLength + 1 + piece.size() > 70) {
            text += u'\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            text += u' ';
            ++lineLength;
        }
        text.append(piece.begin(), piece.end());
        lineLength += piece.size();
    };
    int sentences = 0;
    while (text.size() < characters) {
        const bool dialogue = roll(random) < 20;
        const int words = length(random);
        for (int w = 0; w < words; ++w) {
            std::string piece = kWords[word(random)];
            if (w == 0)
                piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
            if (w == 0 && dialogue)
                piece = "\"" + piece;
            if (w + 1 < words && roll(random) < 8)
                piece += ",";
            if (w + 1 == words) {
                const int end = roll(random);
                piece += end < 75 ? "." : end < 90 ? "?" : "!";
                if (dialogue)
                    piece += "\"";
            }
            put(piece);
        }
        if (++sentences % 6 == 0) {
            text += u"\n\n";
            lineLength = 0;
        }
    }
    text.resize(characters);
    return text;
}

// The classic choice of pairs: count every pair of adjacent characters (overlaps counted twice,
// never across a line break), take the most frequent, join its occurrences from the left, count
// again among the characters not yet joined; `count` times.
inline std::vector<std::u16string> classicPairs(const std::u16string& text, std::size_t count)
{
    std::vector<bool> joined(text.size(), false);   // the character is half of a chosen pair
    std::vector<std::u16string> pairs;
    for (std::size_t k = 0; k < count; ++k) {
        std::map<std::u16string, std::size_t> counts;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (joined[i] || joined[i + 1] || text[i] == u'\n' || text[i + 1] == u'\n')
                continue;
            ++counts[text.substr(i, 2)];
        }
        if (counts.empty())
            break;
        const auto best = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        const std::u16string pair = best->first;
        pairs.push_back(pair);
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (!joined[i] && !joined[i + 1] && text.compare(i, 2, pair) == 0) {
                joined[i] = joined[i + 1] = true;
                ++i;
            }
        }
    }
    return pairs;
}

} // namespace tabrix::testing
