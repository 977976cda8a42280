/*
 * Registry map, created on first use, so registrars in any file can reach it.
 */
#include "command.h"

namespace kq::app {

std::map<QString, Command>& Commands() {
  static std::map<QString, Command> commands;
  return commands;
}

}  // namespace kq::app
