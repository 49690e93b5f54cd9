// The program's state at a fresh start, headless, at "Normal" with the
// seed 1 and the handlers registered: where the benchmarks' sessions
// begin.
#pragma once
#include "app/start/app_main.h"
#include "app/commands/undo.h"
#include "app/cycle/gate.h"
#include "display/headless/headless.h"
#include "display/messages.h"
#include "paint/draw.h"
#include "scene/colors.h"
#include "scene/new_scene.h"
#include "scene/settings.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "sim/random.h"

inline void BenchFreshStart()
{
    HeadlessReset();
    ResetMessages();
    SetDrawOnWindow(0);
    BuildMotionRules();
    ResetMotionGenerator();
    ResetSettings();
    Settings.speed = 2;
    ResetUndoHistory();
    UseColorSet();
    BuildNewScene();
    SeedRandom(1);
    ResetGateSchedule();
    RegisterHandlers();
}
