/*
 * Answers message boxes and file dialogs from scripted queues, recording each call before
 * answering it. Info and Warning never take an answer. Every other question and every dialog takes
 * the front of its queue, or the default once the queue is empty. ScriptedMessages installs one
 * sink for its lifetime and keeps only a raw pointer to it, since the message seam owns it. Its
 * destructor hands the previous sink back.
 */
#include "scripted_messages.h"

namespace kq {

bool ScriptedMessageSink::ask(MessageKind kind, const QString& caption, const QString& text) {
  calls_.push_back({kind, caption, text});
  if (kind == MessageKind::Info || kind == MessageKind::Warning) return true;
  if (answers_.empty()) return defaultAnswer_;
  const bool answer = answers_.front().value_or(false);
  answers_.pop_front();
  return answer;
}

Answer ScriptedMessageSink::askYesNoCancel(const QString& caption, const QString& text) {
  calls_.push_back({MessageKind::YesNo, caption, text});
  // With the queue empty the default gives Yes or No, so Cancel comes only from a queued cancel.
  std::optional<bool> answer = defaultAnswer_;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  if (!answer) return Answer::Cancel;
  return *answer ? Answer::Yes : Answer::No;
}

std::optional<QString> ScriptedMessageSink::openFileName(const QString& caption, const QString& filter) {
  fileDialogs_.push_back({false, caption, QString(), filter});
  return nextFileName();
}

std::optional<QString> ScriptedMessageSink::saveFileName(const QString& caption, const QString& suggested,
                                                         const QString& filter) {
  fileDialogs_.push_back({true, caption, suggested, filter});
  return nextFileName();
}

std::optional<QString> ScriptedMessageSink::nextFileName() {
  // An empty queue acts as a cancelled dialog.
  if (fileNames_.empty()) return std::nullopt;
  const std::optional<QString> fileName = fileNames_.front();
  fileNames_.pop_front();
  return fileName;
}

ScriptedMessages::ScriptedMessages(bool defaultAnswer) {
  auto sink = std::make_unique<ScriptedMessageSink>(defaultAnswer);
  sink_ = sink.get();
  previous_ = InstallMessageSink(std::move(sink));
}

ScriptedMessages::~ScriptedMessages() { InstallMessageSink(std::move(previous_)); }

}  // namespace kq
