#pragma once
// What the shell installs at start-up so that the tools can reach its windows: the message box,
// the choice box, the copy-or-replace window, the conversion's progress window and the sink of the
// developers' texts.
void InstallShellHooks();
