// A fixture for the scene tests: a fresh temporary folder as the current
// directory (the scene code reads fixed names from it), the program's
// start state, and a system menu that carries the settings' items so that
// check marks can be read.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <ftw.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "app/commands/menu_ids.h"
#include "scene/settings.h"
#include "app/input/scene_commands.h"
#include "app/commands/setting_commands.h"
#include "app/input/system_menu.h"
#include "paint/draw.h"
#include "display/headless/headless.h"
#include "display/menu.h"
#include "paint/palette.h"
#include "scene/colors.h"
#include "scene/scene_file.h"
#include "sim/field.h"
#include "sim/grains.h"

inline void WriteBytes(const char *name, const std::vector<uint8_t> &bytes)
{
    FILE *file = fopen(name, "wb");
    ASSERT_NE(file, nullptr) << name;
    if (!bytes.empty()) {
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    }
    fclose(file);
}

inline void WriteText(const char *name, const std::string &text)
{
    WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Empty when the file cannot be read.
inline std::vector<uint8_t> ReadBytes(const char *name)
{
    std::vector<uint8_t> bytes;
    FILE *file = fopen(name, "rb");
    if (!file)
        return bytes;
    int c;
    while ((c = getc(file)) != EOF)
        bytes.push_back((uint8_t)c);
    fclose(file);
    return bytes;
}

inline int RemoveEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return remove(path);
}

// The ids of every item of the five indexed settings.
struct SettingsGroup {
    int base;
    int count;
};
static const SettingsGroup SettingsGroups[] = {
    {CmdPenBase, 3}, {CmdEraserBase, 3}, {CmdSpeedBase, 5}, {CmdSand1Base, 5}, {CmdSand2Base, 5}};

class SceneTest : public ::testing::Test {
protected:
    char folder[64];
    char previousFolder[4096];

    void SetUp() override
    {
        ASSERT_NE(getcwd(previousFolder, sizeof previousFolder), nullptr);
        snprintf(folder, sizeof folder, "/tmp/vorl-scene-XXXXXX");
        ASSERT_NE(mkdtemp(folder), nullptr);
        ASSERT_EQ(chdir(folder), 0);
        HeadlessReset();
        ResetMenus();
        ResetColors();
        ResetSettings();
        SetDrawOnWindow(0);
        SetPenWidth(0);
        memset(&Palette, 0, sizeof Palette);  // no palette yet, as at start
        UseColorSet();
        memset(Field, 0, sizeof Field);
        memset(&ParticleList, 0, sizeof ParticleList);
        snprintf(SceneFileName, sizeof SceneFileName, "Default.vorl");
        MenuHandle popup = MenuCreatePopup();
        for (const SettingsGroup &group : SettingsGroups) {
            for (int i = 0; i < group.count; i++)
                MenuAppendItem(popup, group.base + i, "item");
        }
        MenuAppendPopup(SystemMenu(), popup, "settings");
        MarkSettings(true);
    }

    void TearDown() override
    {
        ASSERT_EQ(chdir(previousFolder), 0);
        nftw(folder, RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
    }

    // The ids that carry a check mark, in group order.
    static std::vector<int> CheckedIds()
    {
        std::vector<int> ids;
        for (const SettingsGroup &group : SettingsGroups) {
            for (int i = 0; i < group.count; i++) {
                if (MenuItemChecked(SystemMenu(), group.base + i))
                    ids.push_back(group.base + i);
            }
        }
        return ids;
    }

    // Names in the current folder other than "." and "..".
    static std::vector<std::string> FolderEntries()
    {
        std::vector<std::string> names;
        DIR *dir = opendir(".");
        if (!dir)
            return names;
        while (struct dirent *entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
        return names;
    }
};
