#pragma once
// A message sink for tests: records every message and file dialog, answers questions from
// a queue of scripted answers, then with a default.

#include <deque>
#include <memory>
#include <vector>

#include "env/messages.h"

namespace kq {

class ScriptedMessageSink : public MessageSink {
 public:
  struct Call {
    MessageKind kind;
    QString caption;
    QString text;
  };
  struct FileDialogCall {
    bool save;
    QString caption;
    QString suggested;  // empty for open dialogs
    QString filter;
  };

  explicit ScriptedMessageSink(bool defaultAnswer = true) : defaultAnswer_(defaultAnswer) {}

  // Answers for OkCancel and YesNo questions, in order; Info and Warning take none.
  void queueAnswer(bool answer) { answers_.push_back(answer); }
  // "Cancel" for the next Yes/No/Cancel question (a plain question takes it as "No").
  void queueCancel() { answers_.push_back(std::nullopt); }
  // Answers for file dialogs, in order; std::nullopt is a cancelled dialog (also the default).
  void queueFileName(std::optional<QString> fileName) { fileNames_.push_back(std::move(fileName)); }

  const std::vector<Call>& calls() const { return calls_; }
  const std::vector<FileDialogCall>& fileDialogs() const { return fileDialogs_; }

  bool ask(MessageKind kind, const QString& caption, const QString& text) override;
  Answer askYesNoCancel(const QString& caption, const QString& text) override;
  std::optional<QString> openFileName(const QString& caption, const QString& filter) override;
  std::optional<QString> saveFileName(const QString& caption, const QString& suggested,
                                      const QString& filter) override;

 private:
  std::optional<QString> nextFileName();

  bool defaultAnswer_;
  std::deque<std::optional<bool>> answers_;
  std::deque<std::optional<QString>> fileNames_;
  std::vector<Call> calls_;
  std::vector<FileDialogCall> fileDialogs_;
};

// Installs a ScriptedMessageSink for its lifetime and puts the previous sink back afterwards.
class ScriptedMessages {
 public:
  explicit ScriptedMessages(bool defaultAnswer = true);
  ~ScriptedMessages();
  ScriptedMessages(const ScriptedMessages&) = delete;
  ScriptedMessages& operator=(const ScriptedMessages&) = delete;

  ScriptedMessageSink& sink() { return *sink_; }
  ScriptedMessageSink* operator->() { return sink_; }

 private:
  ScriptedMessageSink* sink_;  // owned by the message seam while installed
  std::unique_ptr<MessageSink> previous_;
};

}  // namespace kq
