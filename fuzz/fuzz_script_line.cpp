// ParseScriptLine on any text, and the command it gives carried out.
#include <cstring>
#include "fuzz/fuzz_folder.h"
#include "scene/scene_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnterFuzzFolder();
    // Exactly as long as the input, so that a read past its end is caught.
    char *line = (char *)malloc(size + 1);
    if (!line)
        abort();
    memcpy(line, data, size);
    line[size] = 0;
    int32_t values[ScriptMaxTokens];
    int count = ParseScriptLine(line, values);
    free(line);
    if (count < 0 || count > ScriptMaxTokens)
        abort();
    if (count > 0 && (values[0] < CommandNone || values[0] > ScriptKeywordCount))
        abort();
    UseColorSet();
    SetPenWidth(0);
    if (count > 0)
        ExecuteScriptCommand(values, count);
    LeaveFuzzFolder();
    return 0;
}
