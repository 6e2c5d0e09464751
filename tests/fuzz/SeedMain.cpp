// fuzz_seeds TARGET FOLDER: writes the target's seed inputs into the folder.
#include <QDir>
#include <QString>
#include <cstdio>
#include <cstring>
#include <exception>

#include "tests/fuzz/FuzzTarget.h"

// Exits with 0 once the seeds are written, 2 for a wrong argument count or an unknown target, and
// 1 when the folder cannot be made or seeding throws.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds TARGET FOLDER\n");
    return 2;
  }
  for (const fuzz::Target& target : fuzz::Targets()) {
    if (std::strcmp(target.folder, argv[1]) != 0) continue;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(folder)) {
      std::fprintf(stderr, "fuzz_seeds: cannot make %s\n", argv[2]);
      return 1;
    }
    // Seed writers report failure by throwing, as ReadFile in WorkbookInput.cpp does.
    try {
      target.seeds(folder);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "fuzz_seeds: %s: %s\n", argv[1], error.what());
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "fuzz_seeds: no target %s\n", argv[1]);
  return 2;
}
