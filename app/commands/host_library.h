#pragma once
// The host's own libraries, loaded from the directory of the running program only, for the
// commands that need them; they stay loaded until the process ends.

#include <QString>

namespace kq::commands {

// The address of `function` in the host directory's `fileName`; nullptr with `error` set.
void* HostLibraryFunction(const char* fileName, const char* function, QString& error);

}  // namespace kq::commands
