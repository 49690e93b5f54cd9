// Start-up: from a hidden window to the running frame cycle.
#pragma once

// Never returns. Called once by WinMain.
[[noreturn]] void AppMain();
