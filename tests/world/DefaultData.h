// A suite over the default data set's world, written once by the data builder into a folder of the suite's own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "WorldGen.h"
#include "platform/Files.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "world/Equipment.h"

template <class Base>
struct OnDefaultData : Base {
    static inline TempDir* game = nullptr;
    static inline bool built = false;
    // A fatal failure here would only skip the suite's tests, and a skip passes: each test checks the build.
    static void SetUpTestSuite() {
        game = new TempDir;
        built = BuildWorldData(std::string(VK_SOURCE_DIR) + "data/", game->path);
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    // Checks the build and makes its folder the program's, with its equipment loaded and English texts.
    void EnterDefaultData() {
        ASSERT_TRUE(built) << "the default data set could not be built";
        PlatSetProgramFolder(game->path);
        ASSERT_TRUE(InitDataFolders());
        gLanguage = 9;
        ASSERT_EQ(LoadEquipFile((game->path + "equip97.eqp").c_str()), 1);
    }
};
