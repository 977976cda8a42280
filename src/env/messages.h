#pragma once
// Message boxes and file dialogs go through one seam: Qt dialogs in the windows,
// a console answerer on the command line, a scripted answerer in tests.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kq {

// The captions most message boxes carry.
inline const QString kPromptCaption = QStringLiteral("提示:");
inline const QString kHintCaption = QStringLiteral("提示");

enum class MessageKind { Info, Warning, OkCancel, YesNo };
enum class Answer { Yes, No, Cancel };

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Returns true for OK / Yes; Info and Warning return true.
  virtual bool ask(MessageKind kind, const QString& caption, const QString& text) = 0;
  // A Yes/No/Cancel question; a sink without a third button asks it as Yes/No.
  virtual Answer askYesNoCancel(const QString& caption, const QString& text) {
    return ask(MessageKind::YesNo, caption, text) ? Answer::Yes : Answer::No;
  }
  // File dialogs; std::nullopt when the user cancels.
  virtual std::optional<QString> openFileName(const QString& caption, const QString& filter) = 0;
  virtual std::optional<QString> saveFileName(const QString& caption, const QString& suggested,
                                              const QString& filter) = 0;
};

// Installs the sink for the process and returns the previous one (nullptr = console default).
std::unique_ptr<MessageSink> InstallMessageSink(std::unique_ptr<MessageSink> sink);
MessageSink& CurrentMessageSink();

void ShowInfo(const QString& caption, const QString& text);
void ShowWarning(const QString& caption, const QString& text);
bool ConfirmOkCancel(const QString& caption, const QString& text);
bool AskYesNo(const QString& caption, const QString& text);
Answer AskYesNoCancel(const QString& caption, const QString& text);

// The file name a save dialog returns for the file type chosen in it ("Excel 工作簿(*.xlsx)"):
// a name already ending in one of the type's extensions is kept; a name ending in another
// extension (letters only, as "报表.xls") gets the type's first extension instead, and any
// other name gets it appended. A type without an extension leaves the name as typed.
QString FileNameOfType(const QString& fileName, const QString& fileType);

// Prints caption and text to stderr and answers with a fixed default; no file dialogs.
class ConsoleMessageSink : public MessageSink {
 public:
  explicit ConsoleMessageSink(bool defaultAnswer = false) : defaultAnswer_(defaultAnswer) {}
  bool ask(MessageKind kind, const QString& caption, const QString& text) override;
  std::optional<QString> openFileName(const QString&, const QString&) override { return std::nullopt; }
  std::optional<QString> saveFileName(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }

 private:
  bool defaultAnswer_;
};

}  // namespace kq
