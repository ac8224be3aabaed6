// An equipment file read from a member of the data archive.
#include <gtest/gtest.h>

#include <cstring>

#include "ArchiveFile.h"
#include "game/Startup.h"
#include "world/Equipment.h"

TEST(ArchiveEquipment, AnEquipmentMemberFillsTheClearedTableAndABadOneChangesNothing) {
    TempDir dir;
    auto image = [](uint16_t count, size_t records) {
        std::vector<uint8_t> b(2 + records * sizeof(EquipmentRecord), 0);
        std::memcpy(b.data(), &count, 2);
        for (size_t i = 0; i < records; i++) b[2 + i * sizeof(EquipmentRecord) + 3] = uint8_t(40 + i);  // soft attack
        return b;
    };
    std::string path = WriteArchive(dir, {{"two.eqp", image(2, 2)}, {"short.eqp", image(5, 2)}});
    ASSERT_TRUE(FFOpenArchive(path.c_str(), 10));
    std::memset(gEquipment, 0x11, sizeof gEquipment);
    gNumEquipment = 7;
    ASSERT_TRUE(FFLoadEquipFile("two.eqp"));
    EXPECT_EQ(gNumEquipment, 2);
    EXPECT_EQ(gEquipment[0].softAttack, 40);
    EXPECT_EQ(gEquipment[1].softAttack, 41);
    EXPECT_EQ(gEquipment[2].softAttack, 0);  // the rest of the table is cleared
    EXPECT_EQ(gEquipment[999].hardAttack, 0);
    // A member shorter than its count, and a missing one, are refused and leave the table as it was.
    EXPECT_FALSE(FFLoadEquipFile("short.eqp"));
    EXPECT_FALSE(FFLoadEquipFile("none.eqp"));
    EXPECT_EQ(gNumEquipment, 2);
    EXPECT_EQ(gEquipment[1].softAttack, 41);
    FFCloseArchive();
    std::memset(gEquipment, 0, sizeof gEquipment);
    gNumEquipment = 0;
}
