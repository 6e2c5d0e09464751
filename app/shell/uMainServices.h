#pragma once
// The main window's services whose windows exist: the new/open-project dialog, the About box, the
// online service and its notices, the updater and the budget program's path, and the project
// closing that the new/open dialog borrows from the main window. The window classes of the first
// module page are registered here too. Installed once at start-up (InstallShellHooks); a service a
// host put in place before keeps it, and the services of modules still to come stay empty (their
// commands say "功能开发中...").
void InstallMainWindowServices();
