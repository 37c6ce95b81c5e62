// Texts cut at a boundary of their UTF-8 characters.

#include "engine/Text.h"

namespace {

bool Continues(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Utf8Cut::Continuations: the byte at the limit is the first one left out; while it continues
// a character, that character began inside the limit and goes too.
std::size_t BeforeContinuations(std::string_view text, std::size_t limit)
{
    std::size_t end = limit;
    while (end > 0 && Continues(text[end]))
        end--;
    return end;
}

// Utf8Cut::WellFormed: the character the last kept byte belongs to goes only when it is a true
// UTF-8 character that reaches past the limit.
std::size_t BeforeWellFormed(std::string_view text, std::size_t limit)
{
    if (limit == 0)
        return 0;
    std::size_t start = limit - 1;
    for (int back = 0; back < 3 && start > 0 && Continues(text[start]); ++back)
        --start;
    const auto lead = static_cast<unsigned char>(text[start]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    bool character = lead >= 0xC0 && start + length <= text.size();
    for (std::size_t j = 1; character && j < length; ++j)
        character = Continues(text[start + j]);
    return character && start + length > limit ? start : limit;
}

}  // namespace

std::string CutText(std::string_view text, std::size_t limit, Utf8Cut rule)
{
    if (text.size() <= limit)
        return std::string(text);
    const std::size_t end = rule == Utf8Cut::WellFormed ? BeforeWellFormed(text, limit)
                                                        : BeforeContinuations(text, limit);
    return std::string(text.substr(0, end));
}
