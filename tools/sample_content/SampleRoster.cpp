#include "SampleRoster.h"

namespace sample {

int soulsToRecruit(int quality)
{
    static const int kSouls[] = {10, 20, 40, 80};
    return quality >= 1 && quality <= 4 ? kSouls[quality - 1] : 0;
}

bool soulsRecruit(int quality, int64_t souls) { return souls >= soulsToRecruit(quality); }

std::string herosoulTable()
{
    std::string table = "Herosoul_Table = {";
    for (int quality = 1; quality <= 4; ++quality)
        table += std::string(quality > 1 ? ", " : "") + "{color = " + std::to_string(quality) +
                 ", num = " + std::to_string(soulsToRecruit(quality)) + "}";
    return table + "}\n";
}

const HeroKeeper& heroKeeper()
{
    // Three heroes fight; two more could join; white and green cards to feed, two of the
    // fighters' models again for evolving; souls enough to recruit two heroes and not
    // enough for two others; spare items of every type.
    static const HeroKeeper keeper = {
        "PDYJC|BVWWICFL|849",
        "练兵场",
        32,
        200000,
        3000,
        400,
        {{102, 34, 1, 120, true},
         {103, 30, 0, 40, true},
         {104, 18, 0, 0, true},
         {105, 12, 0, 0, false},
         {101, 9, 0, 0, false},
         {106, 1, 0, 0, false},
         {106, 1, 0, 0, false},
         {107, 1, 0, 0, false},
         {107, 1, 0, 0, false},
         {102, 1, 0, 0, false},
         {103, 1, 0, 0, false}},
        {{106, 10}, {107, 14}, {104, 12}, {105, 40}, {101, 3}},
        {{511, 3, 0}, {512, 2, 0}, {501, 1, -1}, {502, 1, -1}, {503, 2, -1}, {513, 1, -1}, {521, 1, -1}},
    };
    return keeper;
}

} // namespace sample
