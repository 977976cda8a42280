// The settings file reader: the input is the file. What was set must read back after a save.

#include "env/ini_file.h"
#include "fuzz_input.h"

#include <cstdlib>

// The input becomes a scratch file named KQTYBB.INI, and an input the loader rejects ends quietly.
// The three sections probed include the one with an empty name, and each listed entry is looked up
// again by its own key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = kq::fuzz::ScratchFile(kq::fuzz::Input{data, size}.bytes(), QStringLiteral("KQTYBB.INI"));
  std::optional<kq::IniFile> ini = kq::IniFile::load(path);
  if (!ini) return 0;
  for (const QString& section : {QString(), QStringLiteral("DATABASE"), QStringLiteral("Option")}) {
    for (const auto& [key, value] : ini->entries(section)) ini->value(section, key);
    ini->hasSection(section);
  }
  // Only the TYPE value set here is checked after the round trip; a failed save returns quietly,
  // and only a reload that loses or changes this value aborts.
  ini->setValue(QStringLiteral("DATABASE"), QStringLiteral("TYPE"), QStringLiteral("SQLITE"));
  ini->removeSection(QStringLiteral("Option"));
  const QString saved = path + QStringLiteral(".saved");
  if (!ini->save(saved)) return 0;
  const std::optional<kq::IniFile> again = kq::IniFile::load(saved);
  if (!again || again->value(QStringLiteral("DATABASE"), QStringLiteral("TYPE")) != QStringLiteral("SQLITE")) std::abort();
  return 0;
}
