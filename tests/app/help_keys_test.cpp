// Help names keys; each named key must do what Help says it does: a key
// of the Keys list runs the command its line describes, a key named
// where Help tells how to watch a replay is one the player takes while a
// replay plays; and every key that does something is named.
#include "app_fixture.h"
#include <cctype>
#include <set>
#include <vector>
#include "app/commands/help_box.h"
#include "app/commands/menu_ids.h"
#include "app/input/shortcuts.h"

namespace {

// The keys by the names Help gives them.
const struct {
    const char *name;
    uint32_t virtualKey;
} KeyNames[] = {
    {"Backspace", 0x08}, {"Tab", 0x09}, {"Enter", 0x0D}, {"Return", 0x0D}, {"Escape", VK_ESCAPE},
    {"Esc", VK_ESCAPE}, {"Space", VK_SPACE}, {"Page Up", 0x21}, {"Page Down", 0x22}, {"End", VK_END},
    {"Home", 0x24}, {"Left", VK_LEFT}, {"Up", VK_UP}, {"Right", VK_RIGHT}, {"Down", VK_DOWN},
    {"Insert", 0x2D}, {"Delete", VK_DELETE}, {"Plus", VK_OEM_PLUS}, {"Minus", VK_OEM_MINUS},
    {".", VK_OEM_PERIOD}, {"F1", VK_F1}, {"F2", VK_F1 + 1}, {"F3", VK_F1 + 2}, {"F4", VK_F1 + 3},
    {"F5", VK_F1 + 4}, {"F6", VK_F1 + 5}, {"F7", VK_F1 + 6}, {"F8", VK_F1 + 7}, {"F9", VK_F9},
    {"F10", VK_F1 + 9}, {"F11", VK_F1 + 10}, {"F12", VK_F12},
};

// The keys the window system's side keeps for itself (the menu, closing):
// no command of the program's, so not in its table.
const char *const BackendKeys[] = {"F10", "Shift+F10", "Alt+F4", "Alt+Space", "Menu"};

// What the line of a key must say, by the command it runs: a player reads
// it there.
const struct {
    int32_t command;
    const char *says;
} CommandWords[] = {
    {CmdPause, "pause"},
    {CmdStepFrame, "step"},
    {CmdSaveNow, "save the scene to its file"},
    {CmdZoomIn, "zoom in"},
    {CmdZoomOut, "zoom out"},
    {CmdUndo, "undo"},
    {CmdRedo, "redo"},
    {CmdScreenshot, "screenshot"},
    {CmdRecordGif, "record"},
    {CmdSaveReplay, "save a replay"},
    {CmdCopyReplayLink, "copy"},
    {CmdPasteReplayLink, "replay or build link"},
    {CmdHelp, "help"},
    {CmdOpen, "open"},
    {CmdSaveAs, "another name"},
};

std::string Lower(std::string text)
{
    for (char &c : text)
        c = (char)tolower((unsigned char)c);
    return text;
}

bool IsBackendKey(const std::string &name)
{
    for (const char *key : BackendKeys)
        if (name == key)
            return true;
    return false;
}

// The key param of a name such as "Ctrl+Shift+Z"; false for a name that
// is no key.
bool ParseKey(std::string name, uint32_t *keyParam)
{
    uint32_t modifiers = 0;
    for (;;) {
        if (name.compare(0, 5, "Ctrl+") == 0) {
            modifiers |= KeyControl;
            name.erase(0, 5);
        } else if (name.compare(0, 6, "Shift+") == 0) {
            modifiers |= KeyShift;
            name.erase(0, 6);
        } else {
            break;
        }
    }
    if (name.size() == 1 && isupper((unsigned char)name[0])) {
        *keyParam = MakeKeyParam((uint32_t)name[0], modifiers);
        return true;
    }
    for (const auto &key : KeyNames)
        if (name == key.name) {
            *keyParam = MakeKeyParam(key.virtualKey, modifiers);
            return true;
        }
    return false;
}

// The name Help gives a key param: the words ParseKey reads.
std::string KeyName(uint32_t keyParam)
{
    uint32_t key = keyParam & KeyCodeMask;
    std::string name;
    if (keyParam & KeyControl)
        name += "Ctrl+";
    if (keyParam & KeyShift)
        name += "Shift+";
    if (key >= 'A' && key <= 'Z')
        return name + (char)key;
    for (const auto &known : KeyNames)
        if (known.virtualKey == key)
            return name + known.name;
    return name + "key " + std::to_string(key);
}

std::vector<std::string> Split(const std::string &text, const std::string &by)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// One line of the Keys list: its keys and what it says of them.
struct KeyLine {
    std::vector<std::string> keys;
    std::string says;
};

// The Keys list: the lines after "Keys" up to the blank line, each the
// keys (", " between them), two spaces or more, and what they do, which
// may name one more key as "(KEY too)".
std::vector<KeyLine> HelpKeyLines()
{
    std::vector<KeyLine> lines;
    const std::vector<std::string> text = Split(HelpText, "\n");
    size_t at = 0;
    while (at < text.size() && text[at] != "Keys")
        at++;
    for (at++; at < text.size() && !text[at].empty(); at++) {
        const std::string &line = text[at];
        size_t start = line.find_first_not_of(' ');
        size_t gap = line.find("  ", start);
        if (start == std::string::npos || gap == std::string::npos) {
            ADD_FAILURE() << "a Keys line without keys and what they do: \"" << line << "\"";
            continue;
        }
        KeyLine keyLine;
        std::string keys = line.substr(start, gap - start);
        // ". (period)" names the period key.
        if (keys.compare(0, 2, ". ") == 0)
            keys = ".";
        keyLine.keys = Split(keys, ", ");
        keyLine.says = Lower(line.substr(gap));
        // "redo (Ctrl+Shift+Z too)": a further key the column has no room for.
        size_t open = line.find('(', gap), close = line.find(" too)", gap);
        if (open != std::string::npos && close != std::string::npos && open < close)
            for (const std::string &more : Split(line.substr(open + 1, close - open - 1), ", "))
                keyLine.keys.push_back(more);
        lines.push_back(keyLine);
    }
    return lines;
}

// The sentence of Help that tells what the keys do while a replay plays:
// from "While it plays" to its end (a full stop or a semicolon).
std::string WatchingSentence()
{
    const std::string text = HelpText;
    size_t start = Lower(text).find("while it plays");
    if (start == std::string::npos)
        return "";
    size_t end = text.find_first_of(".;", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Whether the player takes the key as a watching key while a replay
// plays (any other key ends the replay and goes on to its handler).
bool TakenWhileWatching(uint32_t keyParam)
{
    ResetReplayPlayer();
    WatchReplayInWindow("watched.vorlreplay", false);
    bool taken = FilterViewerInput(WM_KEYDOWN, keyParam);
    ResetReplayPlayer();
    return taken;
}

using HelpKeys = AppTest;

// Each key of the Keys list runs a command (or is the window system's)
// whose line says what it does, and each key of the shortcut table is in
// the list.
TEST_F(HelpKeys, EachKeyListedRunsTheCommandItsLineDescribes)
{
    const std::vector<KeyLine> lines = HelpKeyLines();
    ASSERT_GE(lines.size(), 10u) << "no Keys list in Help";
    std::set<std::string> listed;
    for (const KeyLine &line : lines)
        for (const std::string &name : line.keys) {
            SCOPED_TRACE(name);
            listed.insert(name);
            if (IsBackendKey(name))
                continue;
            uint32_t keyParam = 0;
            ASSERT_TRUE(ParseKey(name, &keyParam)) << "Help names a key that is none";
            int32_t command = ShortcutCommand(keyParam);
            ASSERT_NE(command, 0) << "Help names a key that does nothing";
            const char *says = nullptr;
            for (const auto &word : CommandWords)
                if (word.command == command)
                    says = word.says;
            ASSERT_NE(says, nullptr) << "command " << command << " has no words here";
            EXPECT_NE(line.says.find(says), std::string::npos)
                << "the line says \"" << line.says << "\", the key runs the command that would \"" << says << "\"";
        }
    for (int i = 0; i < ShortcutCount; i++) {
        uint32_t keyParam = MakeKeyParam(Shortcuts[i].virtualKey, Shortcuts[i].modifiers);
        // "+" is the shifted "="; the keypad's plus and minus are Help's
        // Plus and Minus.
        if (Shortcuts[i].virtualKey == VK_ADD || Shortcuts[i].virtualKey == VK_SUBTRACT ||
            (Shortcuts[i].virtualKey == VK_OEM_PLUS && (Shortcuts[i].modifiers & KeyShift)))
            continue;
        EXPECT_EQ(listed.count(KeyName(keyParam)), 1u) << KeyName(keyParam) << " does something Help does not list";
    }
}

// Each key Help names for watching a replay is taken by the player while
// it plays (not ended by it, as any other key), and each key the player
// takes is named there.
TEST_F(HelpKeys, EachWatchingKeyNamedIsTakenWhileAReplayPlays)
{
    const std::string sentence = WatchingSentence();
    ASSERT_NE(sentence, "") << "Help does not say what the keys do while a replay plays";
    std::set<uint32_t> named;
    for (const auto &key : KeyNames) {
        const std::string name = key.name;
        if (name.size() < 2)
            continue;
        // A whole word, as it stands in a sentence.
        for (size_t at = sentence.find(name); at != std::string::npos; at = sentence.find(name, at + 1)) {
            bool before = at == 0 || !isalnum((unsigned char)sentence[at - 1]);
            size_t end = at + name.size();
            bool after = end == sentence.size() || !isalnum((unsigned char)sentence[end]);
            if (before && after)
                named.insert(key.virtualKey);
        }
    }
    EXPECT_GE(named.size(), 3u) << "the sentence names hardly any key: " << sentence;
    for (uint32_t key : named)
        EXPECT_TRUE(TakenWhileWatching(key)) << "Help names " << KeyName(key) << " for watching; it ends the replay";
    for (uint32_t key = 1; key < 0x100; key++)
        if (TakenWhileWatching(key)) {
            EXPECT_EQ(named.count(key), 1u) << KeyName(key) << " does something while watching that Help does not name";
        }
}

}  // namespace
