#pragma once
// What a shared library exports: the tests of the libraries check that they define their C
// functions and nothing else of ours.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <elf.h>

#include <cstring>
#include <set>
#include <string>

namespace testsupport {

// The names that the file's dynamic symbol table defines for other modules: global, weak and unique
// bindings. A local entry there (a sanitizer build keeps some for its relocations) is seen by no
// other module.
inline std::set<std::string> DefinedDynamicSymbols(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray image = file.readAll();
  const char* base = image.constData();
  auto fits = [&](quint64 offset, quint64 size) {
    return offset <= quint64(image.size()) && size <= quint64(image.size()) - offset;
  };
  if (!fits(0, sizeof(Elf64_Ehdr))) return {};
  Elf64_Ehdr header;
  std::memcpy(&header, base, sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    return {};
  auto section = [&](int index) {
    Elf64_Shdr s{};
    const quint64 at = header.e_shoff + quint64(index) * sizeof(Elf64_Shdr);
    if (index < header.e_shnum && fits(at, sizeof s)) std::memcpy(&s, base + at, sizeof s);
    return s;
  };
  std::set<std::string> names;
  for (int i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr symbols = section(i);
    if (symbols.sh_type != SHT_DYNSYM || !fits(symbols.sh_offset, symbols.sh_size)) continue;
    const Elf64_Shdr strings = section(int(symbols.sh_link));
    if (!fits(strings.sh_offset, strings.sh_size)) return {};
    for (quint64 at = 0; at + sizeof(Elf64_Sym) <= symbols.sh_size; at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, base + symbols.sh_offset + at, sizeof symbol);
      if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_BIND(symbol.st_info) == STB_LOCAL || symbol.st_name >= strings.sh_size)
        continue;
      const char* name = base + strings.sh_offset + symbol.st_name;
      names.insert(std::string(name, strnlen(name, strings.sh_size - symbol.st_name)));
    }
  }
  return names;
}

}  // namespace testsupport
