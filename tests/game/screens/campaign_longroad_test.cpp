// The default campaign in the whole game: started as a person starts it, every battle's briefing shown, the
// brigade carried from battle to battle, and each outcome leading where the story says, to both ends.
#include "CampaignRun.h"

namespace {
struct DefaultCampaign : CampaignRun {
    static int CoreArmy() {
        int n = 0;
        for (const UnitRecord& u : gUnitTable[0]) n += u.state && !(u.flags & UNIT_SCENARIO);
        return n;
    }
    // The blocks the outcomes lead through, by label; the briefings and core army seen before each battle.
    struct Walked {
        std::string blocks;
        std::vector<int> briefings, army;
    };
    static Walked Walk(std::initializer_list<int> outcomes) {
        static const char* const kLabels[] = {"sollum", "gazala", "alamein", "sangro", "caen", "rhine"};
        auto label = [](int b) -> std::string { return b == 254 ? "won" : b == 255 ? "lost" : kLabels[b]; };
        Walked w;
        Start("longroad");
        w.blocks = label(gCampaignIx);
        auto battle = [&] {
            w.briefings.push_back(GoOnToBattle().briefings);
            w.army.push_back(CoreArmy());
        };
        battle();
        for (int g : outcomes) {
            EndBattle(g);
            w.blocks += " " + label(gCampaignIx);
            if (gCampaignIx > 253) break;
            battle();
        }
        return w;
    }
};
}  // namespace

TEST_F(DefaultCampaign, EveryOutcomeLeadsOnWithTheBrigadeToOneOfTheTwoEnds) {
    constexpr int B = RESULT_BRILLIANT, V = RESULT_VICTORY, M = RESULT_MINOR, L = RESULT_LOST;
    struct Case {
        std::initializer_list<int> outcomes;
        const char* blocks;
        const char* why;
    } cases[] = {
        {{B, V, V, V, V}, "sollum alamein sangro caen rhine won", "a fast start skips the summer; Italy follows"},
        {{V, V, V, B, M}, "sollum gazala alamein caen rhine won", "the Gazala veterans go home after Alamein"},
        {{M, L}, "sollum gazala lost", "the broken line ends the war"},
        {{L, B, L, L}, "sollum gazala alamein sangro lost", "a lost first battle goes on; the Italian rain ends it"},
        {{B, B, V, L}, "sollum alamein caen rhine lost", "the crossing that fails"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Walked w = Walk(c.outcomes);
        EXPECT_EQ(w.blocks, c.blocks);
        const std::vector<int> outcomes(c.outcomes);
        for (size_t i = 0; i < w.briefings.size(); i++) {
            EXPECT_EQ(w.briefings[i], 1) << "battle " << i << " opened without its briefing";
            if (i == 0) continue;
            // The brigade goes on whole (nothing is lost in these forced ends); only a brilliant victory may
            // add the reward unit.
            EXPECT_GE(w.army[i], w.army[i - 1]) << "battle " << i;
            EXPECT_LE(w.army[i], w.army[i - 1] + (outcomes[i - 1] == B ? 1 : 0)) << "battle " << i;
        }
        EXPECT_GE(w.army[0], 9);
    }
}
