// Starts the headless platform (virtual clock, no script) for one test and stops it after.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/Backend.h"
#include "platform/Platform.h"
#include "platform/Window.h"

// Gives each test a running platform and a window whose callback, Record, stores every message it
// receives in Seen for the test to inspect.
struct HeadlessPlatform : ::testing::Test {
    static std::vector<MSG>& Seen() {
        static std::vector<MSG> seen;
        return seen;
    }
    static int32_t Record(uint32_t message, uint32_t wParam, int32_t lParam) {
        Seen().push_back(MSG{message, wParam, lParam, 0});
        return 0;
    }
    void SetUp() override {
        PlatOptions o;
        o.video = "null:hold";
        ASSERT_TRUE(PlatStartup(o));
        // The list is static and outlives a test, so it is emptied before the window exists;
        // messages sent during creation are kept.
        Seen().clear();
        ASSERT_TRUE(PlatCreateWindow("test", Record));
    }
    void TearDown() override {
        MSG m;
        while (PlatPeekMessage(&m, true) && m.message != WM_QUIT) {}
        PlatShutdown();
    }
};
