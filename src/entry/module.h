#pragma once
// The module's life within one load of libKqHbbb.so.
//
// Start-up happens on the first export call, not when the library is loaded: at load time the
// host may not have created its Qt application yet, and both the database drivers and the
// message boxes need it. It runs once per load; unloading the library closes the database.
//
// Two environment variables let a host that is not the suite's own steer the module:
//   KQTYBB_INI          settings file to use instead of the host directory's KQTYBB.INI;
//   KQTYBB_MESSAGES     "console": messages go to stderr even inside a windowed host.

namespace kq::entry {

// Chooses the message sink, reads the database type and opens the report database
// (a failure is shown once and the call goes on).
void EnsureModuleStarted();

}  // namespace kq::entry
