// The default campaign's opening and result texts as the game's font sets them: each fits the campaign text
// box in every language, and only characters the font draws are used.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "BattleScreen.h"
#include "shell/Font.h"
#include "shell/Text.h"

namespace {
TEST_F(BattleScreen, EveryCampaignTextFitsItsTextBoxInEveryLanguage) {
    // The area the brancher wraps its texts to; the box grows 10 pixels a line about the screen's middle row.
    const RasterPane area{nullptr, 210, 110, 470, 370};
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VK_SOURCE_DIR) + "data/campaigns")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::set<std::string> names;
        for (std::string word, last; in >> word; last = word)
            if (last == "open_text" || last == "victory_text") names.insert(word);
        for (const std::string& name : names)
            for (const char* suffix : {".txt", ".deu", ".fra"}) {
                SCOPED_TRACE(name + suffix);
                const std::string text = Get(game->dir / ("scenario/" + name + suffix));
                ASSERT_FALSE(text.empty());
                for (unsigned char c : text) EXPECT_TRUE(c == '\n' || IsTextChar(c)) << "character " << int(c);
                const int lines = CountWrappedLines(text.c_str(), &area);
                EXPECT_GT(lines, 1);
                EXPECT_LE(lines, 26) << "the box would leave the area the texts are wrapped to";
                checked++;
            }
    }
    EXPECT_GE(checked, 15);
}
}  // namespace
