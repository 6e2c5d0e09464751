#pragma once
// Shared routines of the main program.
