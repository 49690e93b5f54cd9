// A fresh platform layer on the headless backend for each test.
#pragma once
#include <gtest/gtest.h>
#include "display/headless/headless.h"
#include "display/menu.h"
#include "display/messages.h"
#include "display/platform.h"
#include "display/title_note.h"
#include "display/window.h"

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        ResetMessages();
        ResetMenus();
        // A note an earlier test showed would repaint at its expiry.
        ResetTitleNote();
    }
};
