#pragma once
// The most memory a piece of work holds at once: the growth of the process's peak resident
// size while it runs (Linux: the peak is reset through /proc/self/clear_refs first).

#include <QFile>
#include <QRegularExpression>
#include <functional>

namespace kq::test {

inline qint64 StatusKilobytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression line(QStringLiteral("%1:\\s+(\\d+) kB").arg(QLatin1String(field)));
  const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
  return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// Bytes the peak resident size grew by while `work` ran.
inline qint64 PeakMemoryGrowth(const std::function<void()>& work) {
  QFile reset(QStringLiteral("/proc/self/clear_refs"));
  if (reset.open(QIODevice::WriteOnly)) reset.write("5");
  reset.close();
  const qint64 before = StatusKilobytes("VmRSS");
  work();
  return (StatusKilobytes("VmHWM") - before) * 1024;
}

}  // namespace kq::test
