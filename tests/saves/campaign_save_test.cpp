// A campaign battle's saved game goes on with its campaign: loading it reads the campaign file the campaign block
// names, and a save whose campaign cannot be read is refused with the game, campaign included, as it was.
#include <filesystem>

#include "SavesFixture.h"
#include "saves/Campaign.h"

namespace {
struct CampaignSaves : SavedGames {
    void TearDown() override {
        for (const char* name : {"Desert.CAM", "broken.cam"}) {
            char path[260];
            MakeScenarioPath(name, path);
            std::filesystem::remove(PlatResolvePath(path));
        }
        gIsCampaign = 0;
        gCampaignIx = 0;
        std::memset(gCampaignState, 0, sizeof gCampaignState);
        std::memset(&gCampaignImage, 0, sizeof gCampaignImage);
        SavedGames::TearDown();
    }
    // A campaign of `blocks` battles on the default scenario, told apart by its start prestige.
    static CampaignImage Campaign(int blocks, int startPrestige) {
        CampaignImage c{};
        c.blockCount = int16_t(blocks);
        c.startPrestige = int16_t(startPrestige);
        for (int b = 0; b < blocks; b++) std::snprintf(c.blocks[b].scenario, kCampaignNameSize, "bridgehead.scn");
        return c;
    }
    static void Write(const char* name, const CampaignImage& c) {
        gCampaignImage = c;
        char path[260];
        MakeScenarioPath(name, path);
        ASSERT_TRUE(SaveCampaignImageTo(path)) << name;
    }
    // A campaign battle in progress at block 2 of the campaign the block names.
    std::vector<uint8_t> CampaignSave(const char* name) {
        StartMidBattle();
        gIsCampaign = 1;
        gCampaignIx = 2;
        std::memset(gCampaignState, 0, sizeof gCampaignState);
        std::snprintf(reinterpret_cast<char*>(gCampaignState), 25, "%s", name);
        gCampaignState[25 + 1] = 1;
        return SaveImage(SaveFlags{true});
    }
    static std::string Bytes(const CampaignImage& c) {
        return std::string(reinterpret_cast<const char*>(&c), sizeof c);
    }
};
}  // namespace

TEST_F(CampaignSaves, LoadingACampaignSaveReadsItsCampaignWhateverTheNamesCase) {
    Write("Desert.CAM", Campaign(3, 450));
    const std::vector<uint8_t> image = CampaignSave("desert.cam");
    ASSERT_FALSE(HasFatalFailure());
    const Picture before = GamePicture();
    // Another campaign in memory, as after playing a different one.
    gCampaignImage = Campaign(1, 100);
    gIsCampaign = 0;
    std::string why;
    ASSERT_TRUE(LoadGameImage(image.data(), image.size(), SaveFlags{}, nullptr, &why)) << why;
    EXPECT_EQ(Bytes(gCampaignImage), Bytes(Campaign(3, 450)));
    EXPECT_EQ(gIsCampaign, 1);
    EXPECT_EQ(gCampaignIx, 2);
    EXPECT_SAME_GAME(GamePicture(), before);
}

TEST_F(CampaignSaves, ASaveWhoseCampaignCannotBeReadIsRefusedWithTheGameAsItWas) {
    // A damaged campaign file: one block whose branch leads past the campaign's end.
    CampaignImage broken = Campaign(1, 300);
    broken.blocks[0].branches[0][0].target = 7;
    char path[260];
    MakeScenarioPath("broken.cam", path);
    ::Put(PlatResolvePath(path), Bytes(broken));
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {{"missing.cam", "missing.cam"}, {"broken.cam", "broken.cam"}, {"", "names no campaign"}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> image = CampaignSave(c.name);
        ASSERT_FALSE(HasFatalFailure());
        // The game goes on elsewhere: a plain battle of another scenario, with a campaign in memory.
        Start("coast");
        gIsCampaign = 0;
        gCampaignIx = 0;
        std::memset(gCampaignState, 0, sizeof gCampaignState);
        const CampaignImage kept = Campaign(2, 200);
        gCampaignImage = kept;
        const Picture before = GamePicture();
        std::string why;
        EXPECT_FALSE(LoadGameImage(image.data(), image.size(), SaveFlags{}, nullptr, &why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_SAME_GAME(GamePicture(), before);
        EXPECT_EQ(gIsCampaign, 0) << c.name;
        EXPECT_EQ(Bytes(gCampaignImage), Bytes(kept)) << c.name;
        EXPECT_EQ(gCampaignState[26], 0) << c.name;
    }
}
