// Runs a fuzz target over files, as libFuzzer replays a corpus, for the normal build's
// tests: a regression of any finding kept in a corpus then fails there too. Each argument
// is a file or a folder of files. Each input may take 5 seconds and grow the process's peak
// memory by 256 MiB (the readers swallow a failed allocation, so the peak is what tells);
// a crash, an escaped exception or a limit ends the run, and the name of the input it was
// on is the last line printed.

#include "memory_peak.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr qint64 kMemoryPerInput = qint64(256) << 20;
constexpr unsigned kSecondsPerInput = 5;
// Beyond this the machine, not the test, would suffer.
constexpr rlim_t kAddressSpace = rlim_t(4) << 30;

int Replay(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
    return 1;
  }
  const QByteArray bytes = file.readAll();
  std::printf("%s\n", qPrintable(path));
  std::fflush(stdout);
  alarm(kSecondsPerInput);
  const qint64 growth = kq::test::PeakMemoryGrowth([&] {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
  });
  alarm(0);
  if (growth > kMemoryPerInput) {
    std::fprintf(stderr, "%s took %lld MiB\n", qPrintable(path), growth >> 20);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const rlimit memory{kAddressSpace, kAddressSpace};
  setrlimit(RLIMIT_AS, &memory);
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const QString argument = QFile::decodeName(argv[i]);
    QStringList files{argument};
    if (QFileInfo(argument).isDir()) {
      files.clear();
      const QDir folder(argument);
      for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) files << folder.filePath(name);
    }
    for (const QString& file : files) {
      if (Replay(file) != 0) return 1;
      ++replayed;
    }
  }
  std::printf("%d inputs replayed\n", replayed);
  return replayed > 0 ? 0 : 1;
}
