#pragma once
// Message boxes and file dialogs of the windowed program, owned by the active window.

#include "env/messages.h"

namespace kq {

class QtMessageSink : public MessageSink {
 public:
  bool ask(MessageKind kind, const QString& caption, const QString& text) override;
  Answer askYesNoCancel(const QString& caption, const QString& text) override;
  std::optional<QString> openFileName(const QString& caption, const QString& filter) override;
  std::optional<QString> saveFileName(const QString& caption, const QString& suggested,
                                      const QString& filter) override;
};

// Makes the Qt dialogs the process's message sink.
void InstallQtMessageSink();

}  // namespace kq
