#pragma once
// Callbacks that answer nothing, for programs that load the real panels without running the
// windows behind them (tests of the floors below the windows, benchmarks). Built in
// tv_platform_testing; for targets that link it.

// Registers a do-nothing control, panel and menu callback under the name.
void RegisterInertCallback(const char *name);
